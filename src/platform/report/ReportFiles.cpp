#include "ReportFiles.h"

#include "ReportError.h"
#include "files/SaveFile.h"

void WriteFileAtomically(const QString& path, const std::function<void(QIODevice&)>& write)
{
    const QString failure = SaveFileAtomically(path, [&write](QIODevice& file) {
        write(file);
        return true;
    });
    if (!failure.isEmpty())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, failure));
}
