#pragma once
// The text of a PDF file as pdftotext lays it out (pages separated by form
// feeds), for tests that read their outputs back.

#include <QProcess>
#include <QString>

inline QString PdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
