#pragma once
// The text of a PDF file as pdftotext lays it out (pages separated by form
// feeds), for tests that read their outputs back.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A pdftotext that cannot run, does not finish or reports an error fails the
// calling test, and the text is then empty.
inline QString PdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    const bool finished = process.waitForFinished(30000);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << ": "
                      << (finished ? QString::fromLocal8Bit(process.readAllStandardError()).trimmed()
                                   : process.errorString())
                             .toStdString();
        return {};
    }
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
