#pragma once
// The text of a PDF file as pdftotext lays it out (pages separated by form
// feeds), for tests that read their outputs back.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

inline QString PdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A line of that layout: the pieces in order, any run of blanks between them.
inline QRegularExpression PdfLine(const QStringList& pieces)
{
    QStringList escaped;
    for (const QString& piece : pieces)
        escaped << QRegularExpression::escape(piece);
    return QRegularExpression(escaped.join(QStringLiteral(" +")));
}
