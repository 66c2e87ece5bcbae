#include "StatementWindows.h"

#include <stdexcept>

#include "UQuadro1.h"
#include "UQuadro2.h"
#include "UQuadro3.h"
#include "UQuadro4.h"
#include "UQuadro5.h"
#include "UQuadro51.h"
#include "UQuadro6.h"
#include "UQuadro7.h"
#include "UQuadro9.h"

StatementWindowSpec StatementWindowSpecOf(const QString& statement, QString* AnoExercicio)
{
    struct Row {
        const char* statement;
        const char* caption;
        QStringList titleLines;
        bool sizeable;
        bool helpIcon;
        const char* helpTopic;
    };
    static const Row rows[] = {
        {"1", "QUADRO 1", {"Receitas de Impostos", QString::fromUtf8("Base de Cálculo para Aplicação no Ensino")},
         false, false, "::/IDH_Topic2130.htm"},
        {"2", "QUADRO 2", {QString::fromUtf8("Relatório das Receitas Vinculadas de Educação")}, false, false,
         "::/IDH_Topic10.htm"},
        {"3", "QUADRO 3",
         {QString::fromUtf8("Despesas com Educação"),
          QString::fromUtf8("Despesas Orçamentárias com Recursos Próprios, Vinculados, FUNDEF e FUNDEB"),
          QString::fromUtf8("do Exercício e de Exercícios Anteriores")},
         false, false, "::/IDH_Topic20.htm"},
        {"4", "QUADRO 4", {QString::fromUtf8("Movimentação Financeira da Educação")}, false, false,
         "::/IDH_Topic30.htm"},
        {"5", "QUADRO 5", {QString::fromUtf8("Aplicações com Recursos do FUNDEB")}, true, false,
         "::/IDH_Topic40.htm"},
        {"5.1", "QUADRO 5.1",
         {QString::fromUtf8("Aplicações com Recursos do FUNDEF"), QString::fromUtf8("Saldo de Exercícios Anteriores")},
         true, false, "::/IDH_Topic50.htm"},
        {"6", "QUADRO 6", {QString::fromUtf8("Aplicação dos Recursos Próprios em Ensino")}, true, false,
         "::/IDH_Topic60.htm"},
        {"7", "QUADRO 7",
         {QString::fromUtf8("Aplicações com Recursos Vinculados,"), QStringLiteral("Exceto FUNDEB e FUNDEF")}, true,
         true, "::/IDH_Topic70.htm"},
        {"9", "QUADRO 9",
         {QString::fromUtf8("Quadro Resumo da Aplicação em Educação"), QString::fromUtf8("Receitas e Aplicações Mínimas")},
         true, true, "::/IDH_Topic80.htm"},
    };
    for (const Row& row : rows) {
        if (statement != QLatin1String(row.statement))
            continue;
        StatementWindowSpec spec;
        spec.run = FindStatementRun(statement);
        spec.objectName = StatementWindowName(statement);
        spec.caption = QString::fromUtf8(row.caption);
        spec.titleLines = row.titleLines;
        spec.sizeable = row.sizeable;
        spec.helpIcon = row.helpIcon;
        spec.helpTopic = QString::fromUtf8(row.helpTopic);
        spec.waitBeforeJournalCheck = statement == QLatin1String("1");
        spec.AnoExercicio = AnoExercicio;
        return spec;
    }
    throw std::invalid_argument("no statement window " + statement.toStdString());
}

QString StatementWindowName(const QString& statement)
{
    return QStringLiteral("FrmQuadro") + QString(statement).remove(QLatin1Char('.'));
}

namespace {
template <class Window>
std::unique_ptr<StatementWindow> create(QWidget* parent)
{
    return std::make_unique<Window>(parent);
}
}  // namespace

std::unique_ptr<StatementWindow> CreateStatementWindow(const QString& name, QWidget* parent)
{
    static const std::pair<const char*, std::unique_ptr<StatementWindow> (*)(QWidget*)> windows[] = {
        {"FrmQuadro1", create<TFrmQuadro1>},   {"FrmQuadro2", create<TFrmQuadro2>},
        {"FrmQuadro3", create<TFrmQuadro3>},   {"FrmQuadro4", create<TFrmQuadro4>},
        {"FrmQuadro5", create<TFrmQuadro5>},   {"FrmQuadro51", create<TFrmQuadro51>},
        {"FrmQuadro6", create<TFrmQuadro6>},   {"FrmQuadro7", create<TFrmQuadro7>},
        {"FrmQuadro9", create<TFrmQuadro9>},
    };
    for (const auto& [windowName, make] : windows)
        if (name == QLatin1String(windowName))
            return make(parent);
    return nullptr;
}
