#include "Ajuda.h"

#include <QFileInfo>
#include <QUrl>

#include "ProgramFolder.h"
#include "widgets/DesktopServices.h"
#include "widgets/MessageDialogs.h"

namespace {
const QString kHelpFileName = QStringLiteral("KORV_HELP_ENSINO.chm");
}  // namespace

void AbreAjuda(const QString& Topico)
{
    const QString helpFile = ProgramFolder() + kHelpFileName;
    if (!QFileInfo(helpFile).isFile()) {
        ShowMessageBox(QStringLiteral("O Arquivo de Ajuda do Dudoda Zorodo (KORV_HELP_ENSINO.chm), \r\n"
                                      "Não foi Encontrado, uma Atualização do Item "
                                      "\"Arquivo de Ajuda do Dudoda Zorodo\"."),
                       QStringLiteral("Arquivo de Ajuda"), MessageIcon::Warning, MbOk);
        return;
    }
    // The topic ("::/page.htm", a page inside the compiled help) travels as
    // the URL's fragment. The desktop's handler (xdg-open) hands the file to
    // the CHM viewer registered for it, which opens at its start page when
    // it does not take the fragment.
    QUrl url = QUrl::fromLocalFile(helpFile);
    QString topic = Topico;
    if (topic.startsWith(QLatin1String("::/")))
        topic.remove(0, 3);
    if (!topic.isEmpty())
        url.setFragment(topic);
    OpenWithDesktop(url);  // a viewer that fails to start is not reported
}
