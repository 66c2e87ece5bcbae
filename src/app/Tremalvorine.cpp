#include "Tremalvorine.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <memory>

#include "BaseDados.h"
#include "PackForm.h"
#include "PrincipalTremalvorine.h"
#include "process/ConsoleText.h"
#include "process/Termination.h"
#include "report/FontSubstitutions.h"
#include "widgets/ErrorBoundary.h"
#include "widgets/MessageDialogs.h"
#include "widgets/ModalWindows.h"
#include "widgets/QtTranslations.h"
#include "widgets/WindowPlacement.h"

namespace {
// The start-up's milestones, silent unless asked for
// (QT_LOGGING_RULES="korv.startup.info=true"): a check of an installed
// program waits for the main window's line.
Q_LOGGING_CATEGORY(lcStartup, "korv.startup", QtWarningMsg)

const QString kTitle = QStringLiteral("Ririvo Vurudo (Reviv iv Idadov Uraziv)");

bool driverModulePresent()
{
    const QString driver = DriverModuleFile();
    if (QFileInfo(driver).isFile())
        return true;
    ShowMessageBox(QString::fromUtf8("Um arquivo DLL necessário para o correto funcionamento do sistema não foi "
                                     "encontrado (%1) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o "
                                     "atualizador automático e marque a opção \"Biblioteca para Conexão Nova\" ."
                                     "\r\rO Sistema será finalizado.")
                       .arg(QFileInfo(driver).fileName()),
                   QStringLiteral("Erro na Base de Dados"), MessageIcon::None, MbOk);
    return false;
}

// Clears the global data module when the start-up leaves, whatever the way.
struct DataModuleOwner {
    std::unique_ptr<Tdm> module;
    ~DataModuleOwner()
    {
        dm = nullptr;
        module.reset();
    }
};
}  // namespace

int RunTremalvorine(const QStringList& arguments)
{
    InstallQtTranslations();  // every box from the first one on speaks Portuguese
    if (!driverModulePresent())
        return 1;

    if (arguments.value(2) == QLatin1String("plovek")) {
        TForm1 Form1;
        ShowModal(Form1);
    }

    QApplication::setApplicationName(kTitle);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InstallFontSubstitutions();

    DataModuleOwner owner;
    try {
        owner.module = std::make_unique<Tdm>();
    } catch (const FatalError& fatal) {
        if (termination::Requested())
            return termination::ExitCode();  // the connect was cancelled
        // The box says what the user must know; the cause is for support.
        if (!fatal.cause().isEmpty())
            PrintProgramMessage(fatal.caption(), fatal.cause());
        ShowMessageBox(fatal.message(), fatal.caption(), MessageIcon::None, MbOk);
        return fatal.exitCode();
    } catch (const std::exception& error) {
        if (termination::Requested())
            return termination::ExitCode();
        // The probe found the database but the connection itself failed.
        ShowErrorMessage(ExceptionMessage(error));
        return 1;
    }
    dm = owner.module.get();

    std::unique_ptr<TFrmPrincipalTremalvorine> FrmPrincipalTremalvorine;
    try {
        FrmPrincipalTremalvorine = std::make_unique<TFrmPrincipalTremalvorine>(arguments);
    } catch (const ProgramTerminated& terminated) {
        return terminated.exitCode();
    }
    if (termination::Requested())
        return termination::ExitCode();
    MaximizeOnScreen(*FrmPrincipalTremalvorine);
    FrmPrincipalTremalvorine->show();
    qCInfo(lcStartup).noquote() << "main window shown:" << FrmPrincipalTremalvorine->windowTitle();
    return QApplication::exec();
}
