/*
 * Maps each Statement to its window's fixed data (caption, title lines, border options and help
 * topic) and to a factory for that statement's own window class. rowOf holds the data in a switch.
 * windowRowOf builds the table of every row once through EveryStatementRow and indexes it by
 * StatementIndex. StatementWindowSpecOf combines a row with the statement's run, an object name
 * built from the run's number and the caller's fiscal-year string. CreateStatementWindow calls the
 * row's factory.
 */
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

namespace {

// Each window class is built from its parent alone; each row stores a pointer to one instance of
// this function.
template <class Window>
std::unique_ptr<StatementWindow> create(QWidget* parent)
{
    return std::make_unique<Window>(parent);
}

// What a statement's window shows and how it is made.
struct WindowRow {
    const char* caption;
    QStringList titleLines;
    bool sizeable;
    bool helpIcon;
    const char* helpTopic;
    std::unique_ptr<StatementWindow> (*create)(QWidget* parent);
};

// A value that no case matches throws invalid_argument.
WindowRow rowOf(Statement statement)
{
    switch (statement) {
    // Row fields in order: caption, title lines, sizeable, help icon, help topic, factory. QUADRO
    // 1 to 4 are fixed-size; 5, 5.1, 6, 7 and 9 are sizeable, and only 7 and 9 show the border's
    // help button.
    case Statement::Q1:
        return {"QUADRO 1",
                {"Receitas de Impostos", QString::fromUtf8("Base de Cálculo para Aplicação no Ensino")},
                false,
                false,
                "::/IDH_Topic2130.htm",
                create<TFrmQuadro1>};
    case Statement::Q2:
        return {"QUADRO 2",
                {QString::fromUtf8("Relatório das Receitas Vinculadas de Educação")},
                false,
                false,
                "::/IDH_Topic10.htm",
                create<TFrmQuadro2>};
    case Statement::Q3:
        return {"QUADRO 3",
                {QString::fromUtf8("Despesas com Educação"),
                 QString::fromUtf8("Despesas Orçamentárias com Recursos Próprios, Vinculados, FUNDEF e FUNDEB"),
                 QString::fromUtf8("do Exercício e de Exercícios Anteriores")},
                false,
                false,
                "::/IDH_Topic20.htm",
                create<TFrmQuadro3>};
    case Statement::Q4:
        return {"QUADRO 4",
                {QString::fromUtf8("Movimentação Financeira da Educação")},
                false,
                false,
                "::/IDH_Topic30.htm",
                create<TFrmQuadro4>};
    case Statement::Q5:
        return {"QUADRO 5",
                {QString::fromUtf8("Aplicações com Recursos do FUNDEB")},
                true,
                false,
                "::/IDH_Topic40.htm",
                create<TFrmQuadro5>};
    case Statement::Q51:
        return {"QUADRO 5.1",
                {QString::fromUtf8("Aplicações com Recursos do FUNDEF"),
                 QString::fromUtf8("Saldo de Exercícios Anteriores")},
                true,
                false,
                "::/IDH_Topic50.htm",
                create<TFrmQuadro51>};
    case Statement::Q6:
        return {"QUADRO 6",
                {QString::fromUtf8("Aplicação dos Recursos Próprios em Ensino")},
                true,
                false,
                "::/IDH_Topic60.htm",
                create<TFrmQuadro6>};
    case Statement::Q7:
        return {"QUADRO 7",
                {QString::fromUtf8("Aplicações com Recursos Vinculados,"), QStringLiteral("Exceto FUNDEB e FUNDEF")},
                true,
                true,
                "::/IDH_Topic70.htm",
                create<TFrmQuadro7>};
    case Statement::Q9:
        return {"QUADRO 9",
                {QString::fromUtf8("Quadro Resumo da Aplicação em Educação"),
                 QString::fromUtf8("Receitas e Aplicações Mínimas")},
                true,
                true,
                "::/IDH_Topic80.htm",
                create<TFrmQuadro9>};
    }
    throw std::invalid_argument("no window row");
}

const WindowRow& windowRowOf(Statement statement)
{
    // The table is built on the first call and kept for later calls, so the returned reference
    // stays valid for the program's life.
    static const QVector<WindowRow> rows = EveryStatementRow(rowOf);
    return rows[StatementIndex(statement)];
}

}  // namespace

StatementWindowSpec StatementWindowSpecOf(Statement statement, QString* AnoExercicio)
{
    const WindowRow& row = windowRowOf(statement);
    StatementWindowSpec spec;
    spec.run = &StatementRunOf(statement);
    // The object name comes from the run's number, not from the row.
    spec.objectName = StatementWindowName(spec.run->number);
    spec.caption = QString::fromUtf8(row.caption);
    spec.titleLines = row.titleLines;
    spec.sizeable = row.sizeable;
    spec.helpIcon = row.helpIcon;
    spec.helpTopic = QString::fromUtf8(row.helpTopic);
    // Only statement 1 keeps the AguardeVista alive during the journal check.
    spec.waitBeforeJournalCheck = statement == Statement::Q1;
    // The pointer is kept rather than the string, so the window and its caller share one
    // fiscal-year value, and that string must outlive the window.
    spec.AnoExercicio = AnoExercicio;
    return spec;
}

QString StatementWindowName(const QString& statement)
{
    // The dots are removed: "5.1" gives "FrmQuadro51" and "1" gives "FrmQuadro1".
    return QStringLiteral("FrmQuadro") + QString(statement).remove(QLatin1Char('.'));
}

std::unique_ptr<StatementWindow> CreateStatementWindow(Statement statement, QWidget* parent)
{
    // The caller owns the returned window; the row's factory picks the statement's class.
    return windowRowOf(statement).create(parent);
}
