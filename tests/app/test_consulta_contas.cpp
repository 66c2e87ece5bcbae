// The journal lookup window on a real fixture journal: filters, grid, total,
// status line, keys, failures and typed text that must stay text.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include "PrincipalTremalvorine.h"
#include "UAguardeVista.h"
#include "UConsultaContas.h"
#include "fixtures/StatementDatabase.h"
#include "report/FontSubstitutions.h"
#include "support/QStringPrinter.h"
#include "support/Seams.h"
#include "widgets/DateEdit.h"

namespace {

// The rows of the grid as the user reads them.
const QString kConta1111 =
    QStringLiteral("1111 | 20/06/2014 | 12 | 361 | 01 | 200 | 100 | 3.1.90.11.00 | VENCIMENTOS | R$ 5,00");
// Two journal rows of one group add as credit less debit: 1000.00 + (250.50 − 50.25) = 1200.25.
const QString kJaneiro361 =
    QStringLiteral("622130100 | 10/01/2014 | 12 | 361 | 02 | 220 | 000 | 3.1.90.11.00 | VENCIMENTOS | R$ 1.200,25");
// Subfunction 365 comes from allocation 5. The category is commitment 7's 3.3.90.39.00, not the
// allocation's 3.3.90.30.00, and its name comes from TABCATEC.
const QString kJaneiro365 =
    QString::fromUtf8("622130100 | 10/01/2014 | 12 | 365 | 02 | 220 | 000 | 3.3.90.39.00 | SERVIÇOS | R$ 300,00");
// Function 12 and subfunction 368 come from characters 1–2 and 4–6 of the commitment's old
// programme code. The category O'3.90 has no TABCATEC row, so the name cell is empty.
const QString kDezembro = QStringLiteral("622130100 | 31/12/2014 | 12 | 368 | 05 | 261 | 000 | O'3.90 |  | R$ 42,10");
// A debit alone gives a negative amount, −80.00.
const QString kMarco =
    QString::fromUtf8("622130200 | 15/03/2014 | 10 | 302 | 01 | 000 | 000 | 3.1.90.13.00 | OBRIGAÇÕES | -R$ 80,00");
// The query's ORDER BY starts with the account compared as text, so "1111" sorts before the
// accounts starting with 622.
const QStringList kTodas{kConta1111, kJaneiro361, kJaneiro365, kDezembro, kMarco};

// gtest builds a new fixture for each test, so every test starts from the same journal and a fresh
// window.
class ConsultaContasTest : public ::testing::Test {
protected:
    // The program's fonts, so that the grid measures as the user sees it.
    static void SetUpTestSuite() { InstallFontSubstitutions(); }

    void SetUp() override
    {
        // The doubled quote stores the category O'3.90, which the quote tests search for. The
        // three commitments cover a current category, an old category only, and a category
        // containing a quote.
        db.exec(QString::fromUtf8(
            "insert into TABCATEC (CATEC, NOME) values ('3.1.90.11.00', 'VENCIMENTOS');\n"
            "insert into TABCATEC (CATEC, NOME) values ('3.3.90.39.00', 'SERVIÇOS');\n"
            "insert into TABCATEC (CATEC, NOME) values ('3.1.90.13.00', 'OBRIGAÇÕES');\n"
            "insert into DESDIS (FICHA, FUNCAO, SUBFUNCAO, CATEC) values (5, '12', '365', '3.3.90.30.00');\n"
            "insert into DESPES (PKEMP, CATEC, CATEC_ANT, CFPRO_ANT) values (7, '3.3.90.39.00', null, "
            "'12.366.0001.2001.0000');\n"
            "insert into DESPES (PKEMP, CATEC, CATEC_ANT, CFPRO_ANT) values (8, null, '3.1.90.13.00', "
            "'10.302.0001.2001.0000');\n"
            "insert into DESPES (PKEMP, CATEC, CATEC_ANT, CFPRO_ANT) values (9, 'O''3.90', null, "
            "'12.368.0001.2001.0000');\n"));
        const QVariant s12 = QStringLiteral("12");
        // Rows set their function, subfunction and category three ways: on the journal row,
        // through FICHA_DES, or through PKEMP's commitment.
        db.addJournal({
            // Function, subfunction and category from the journal row; two
            // rows of one group add up.
            {.BALCO = QStringLiteral("622130100"),
             .DATAE = QStringLiteral("10.01.2014"),
             .FONGRUPO = QStringLiteral("02"),
             .VINGRUPO = QStringLiteral("220"),
             .VINCODIGO = QStringLiteral("000"),
             .CDFUNCAO = s12,
             .CDSUBFUNCAO = QStringLiteral("361"),
             .CDCATEC = QStringLiteral("3.1.90.11.00"),
             .CREDI = 1000.00},
            {.BALCO = QStringLiteral("622130100"),
             .DATAE = QStringLiteral("10.01.2014"),
             .FONGRUPO = QStringLiteral("02"),
             .VINGRUPO = QStringLiteral("220"),
             .VINCODIGO = QStringLiteral("000"),
             .CDFUNCAO = s12,
             .CDSUBFUNCAO = QStringLiteral("361"),
             .CDCATEC = QStringLiteral("3.1.90.11.00"),
             .DEBIT = 50.25,
             .CREDI = 250.50},
            // From the allocation (function, subfunction) and the commitment (category).
            {.BALCO = QStringLiteral("622130100"),
             .DATAE = QStringLiteral("10.01.2014"),
             .FONGRUPO = QStringLiteral("02"),
             .VINGRUPO = QStringLiteral("220"),
             .VINCODIGO = QStringLiteral("000"),
             .FICHA_DES = 5,
             .PKEMP = 7,
             .CREDI = 300},
            // From the commitment's old programme code and old category; no tie.
            {.BALCO = QStringLiteral("622130200"),
             .DATAE = QStringLiteral("15.03.2014"),
             .FONGRUPO = QStringLiteral("01"),
             .PKEMP = 8,
             .DEBIT = 80},
            {.BALCO = QStringLiteral("1111"),
             .DATAE = QStringLiteral("20.06.2014"),
             .FONGRUPO = QStringLiteral("01"),
             .VINGRUPO = QStringLiteral("200"),
             .VINCODIGO = QStringLiteral("100"),
             .CDFUNCAO = s12,
             .CDSUBFUNCAO = QStringLiteral("361"),
             .CDCATEC = QStringLiteral("3.1.90.11.00"),
             .CREDI = 5},
            // A commitment whose category holds a quote.
            {.BALCO = QStringLiteral("622130100"),
             .DATAE = QStringLiteral("31.12.2014"),
             .FONGRUPO = QStringLiteral("05"),
             .VINGRUPO = QStringLiteral("261"),
             .VINCODIGO = QStringLiteral("000"),
             .PKEMP = 9,
             .CREDI = 42.10},
            // No account: never shown.
            {.DATAE = QStringLiteral("10.01.2014"), .CDFUNCAO = s12, .CREDI = 999},
        });
        // The window is shown and activated, and posted events are processed, so the focus checks
        // run against a live, active window.
        window = std::make_unique<TFrmConsultaContas>();
        window->show();
        window->activateWindow();
        QApplication::processEvents();
    }

    // The grid's rows as the user reads them, the cells joined by " | ".
    QStringList rows() const
    {
        // Reads each cell's display text, so dates and amounts appear as the user sees them.
        const QAbstractItemModel* model = window->DBGrid1->model();
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            rows << cells.join(QStringLiteral(" | "));
        }
        return rows;
    }

    QStringList search()
    {
        // The click runs the search before returning, so the grid is read straight after it.
        window->BitBtn1->click();
        return rows();
    }

    // Clears all eight text inputs and both dates, so each case starts with no filter.
    void clearInputs() const
    {
        for (QLineEdit* edit : {window->edConta, window->edCatec, window->edFuncao, window->edSub1, window->edSub2,
                                window->edFon, window->edVinGrupo, window->edVinGodigo})
            edit->clear();
        window->evDtINI->clear();
        window->EvDtFIM->clear();
    }

    void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        // The event goes straight to target, whichever widget has the focus.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &event);
    }

    QWidget* focus() const { return window->focusWidget(); }

    StatementDatabase db;
    MessageRecorder messages;
    std::unique_ptr<TFrmConsultaContas> window;
};

TEST_F(ConsultaContasTest, NoFilterShowsEveryJournalAccountGroupedInTheQueryOrder)
{
    // Before any search the status line has no count and the total is empty.
    EXPECT_EQ(window->StatusBar1->currentMessage(), QStringLiteral(" Registros Encontrados"));
    EXPECT_EQ(window->DBText1->text(), QString());

    EXPECT_EQ(search(), kTodas);
    EXPECT_EQ(window->StatusBar1->currentMessage(), QStringLiteral("  5  Registros Encontrados..."));
    // 5 + 1200.25 + 300.00 + 42.10 − 80.00 = 1467.35.
    EXPECT_EQ(window->DBText1->text(), QStringLiteral("R$ 1.467,35"));
    EXPECT_EQ(window->focusWidget(), window->DBGrid1);
    EXPECT_EQ(window->DBGrid1->currentIndex().row(), 0);
    EXPECT_TRUE(messages.shown.empty());

    // The query of the system, with nothing between its WHERE and its GROUP BY.
    const QString sql = window->cdsConsulta.commandText();
    // Only the beginning and the end of the query are compared; with no filter, only the account
    // check sits between WHERE and GROUP BY.
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT        P.BALCO,         P.DATAE,         COALESCE(P.CDFUNCAO,")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral(
        "     WHERE (NOT P.BALCO IS NULL)         GROUP BY 1,2,3,4,5,6,7,8,9        ORDER BY 1,2,3,5,6,8")));
    EXPECT_TRUE(window->cdsConsulta.params().isEmpty());
}

TEST_F(ConsultaContasTest, EachFilterAloneKeepsItsRows)
{
    struct Case {
        const char* name;
        std::function<void(TFrmConsultaContas&)> type;
        QStringList expected;
    };
    // A pointer to member lets each case name its input before the window exists.
    const auto text = [](QLineEdit* TFrmConsultaContas::*edit, const char* value) {
        return [edit, value](TFrmConsultaContas& w) { (w.*edit)->setText(QString::fromUtf8(value)); };
    };
    const auto dates = [](QDate inicio, QDate fim) {
        return [inicio, fim](TFrmConsultaContas& w) {
            w.evDtINI->setDate(inicio);
            w.EvDtFIM->setDate(fim);
        };
    };
    const auto subfuncao = [](const char* de, const char* ate) {
        return [de, ate](TFrmConsultaContas& w) {
            w.edSub1->setText(QLatin1String(de));
            w.edSub2->setText(QLatin1String(ate));
        };
    };
    // Notes on the less obvious cases. "fongrupo 0" keeps every row because 01, 02 and 05 all
    // start with 0. "função 012" is compared as the number 12. "subfunção 302 a 0361" runs from
    // 302 to 361. "subfunção 99 a 302" keeps 302 because 99 < 302 as numbers, though as text "99"
    // sorts after "302". "catec 3.1" finds nothing, because no commitment's category starts with
    // 3.1. The March-to-December bounds keep both edge days.
    const Case cases[] = {
        // Accounts by prefix.
        {"conta 1", text(&TFrmConsultaContas::edConta, "1"), {kConta1111}},
        {"conta 6221302", text(&TFrmConsultaContas::edConta, "6221302"), {kMarco}},
        {"conta 62213", text(&TFrmConsultaContas::edConta, "62213"), {kJaneiro361, kJaneiro365, kDezembro, kMarco}},
        // Both dates bound the entry date, inclusive; one date alone is no condition.
        {"janeiro", dates(QDate(2014, 1, 1), QDate(2014, 1, 10)), {kJaneiro361, kJaneiro365}},
        {"março a dezembro", dates(QDate(2014, 3, 15), QDate(2014, 12, 31)), {kConta1111, kDezembro, kMarco}},
        {"só início", dates(QDate(2014, 7, 1), QDate()), kTodas},
        {"só fim", dates(QDate(), QDate(2014, 1, 1)), kTodas},
        // The subfunction range compares numbers.
        {"subfunção 361 a 365", subfuncao("361", "365"), {kConta1111, kJaneiro361, kJaneiro365}},
        {"subfunção 302 a 0361", subfuncao("302", "0361"), {kConta1111, kJaneiro361, kMarco}},
        {"subfunção 99 a 302", subfuncao("99", "302"), {kMarco}},
        {"só subfunção até", subfuncao("", "302"), kTodas},
        // The category filter reads the commitment's category, not the one shown.
        {"catec 3.3", text(&TFrmConsultaContas::edCatec, "3.3"), {kJaneiro365}},
        {"catec 3.1", text(&TFrmConsultaContas::edCatec, "3.1"), {}},
        {"fongrupo 0", text(&TFrmConsultaContas::edFon, "0"), kTodas},
        {"fongrupo 02", text(&TFrmConsultaContas::edFon, "02"), {kJaneiro361, kJaneiro365}},
        {"função 10", text(&TFrmConsultaContas::edFuncao, "10"), {kMarco}},
        {"função 012", text(&TFrmConsultaContas::edFuncao, "012"), {kConta1111, kJaneiro361, kJaneiro365, kDezembro}},
        {"vingrupo 26", text(&TFrmConsultaContas::edVinGrupo, "26"), {kDezembro}},
        {"vincódigo 1", text(&TFrmConsultaContas::edVinGodigo, "1"), {kConta1111}},
        // A LIKE pattern: "_" stands for any one character, as typed into the query it did.
        {"conta 6_2", text(&TFrmConsultaContas::edConta, "6_2"), {kJaneiro361, kJaneiro365, kDezembro, kMarco}},
    };
    // Each case clears the inputs first, so no earlier filter carries over, and the status count
    // must equal the expected row count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearInputs();
        c.type(*window);
        EXPECT_EQ(search(), c.expected);
        EXPECT_EQ(window->StatusBar1->currentMessage(),
                  QStringLiteral("  %1  Registros Encontrados...").arg(c.expected.size()));
    }
    EXPECT_TRUE(messages.shown.empty());
}

// Each filter is chosen so that only kJaneiro365 passes every one: account 6221…, category 3.3…,
// January, function 12, subfunction 365, source group 02, tie group 220, tie code 000.
TEST_F(ConsultaContasTest, AllFiltersTogetherTravelAsParametersInTheSystemsOrder)
{
    window->edConta->setText(QStringLiteral("6221"));
    window->edCatec->setText(QStringLiteral("3.3"));
    window->evDtINI->setDate(QDate(2014, 1, 1));
    window->EvDtFIM->setDate(QDate(2014, 1, 31));
    window->edFuncao->setText(QStringLiteral("12"));
    window->edSub1->setText(QStringLiteral("365"));
    window->edSub2->setText(QStringLiteral("366"));
    window->edFon->setText(QStringLiteral("02"));
    window->edVinGrupo->setText(QStringLiteral("220"));
    window->edVinGodigo->setText(QStringLiteral("0"));
    EXPECT_EQ(search(), QStringList{kJaneiro365});
    EXPECT_EQ(window->DBText1->text(), QStringLiteral("R$ 300,00"));

    const QString sql = window->cdsConsulta.commandText();
    // 28 is the length of "WHERE (NOT P.BALCO IS NULL) ", space included, so filters starts at the
    // first added condition.
    const QString filters = sql.mid(sql.indexOf(QStringLiteral("WHERE (NOT P.BALCO IS NULL) ")) + 28);
    EXPECT_EQ(
        filters,
        QStringLiteral(
            " AND (P.BALCO LIKE CAST(? AS VARCHAR(255))) "
            " AND (P.DATAE >= ? AND P.DATAE <= ?)"
            " AND (((COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) >= CAST(? AS BIGINT)) "
            "  AND  (COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) <= CAST(? AS BIGINT)))) "
            " AND (E.CATEC LIKE CAST(? AS VARCHAR(255))) "
            " AND (P.FONGRUPO LIKE CAST(? AS VARCHAR(255))) "
            " AND (COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) =  CAST(? AS BIGINT)) "
            " AND (P.VINGRUPO LIKE CAST(? AS VARCHAR(255))) "
            " AND (P.VINCODIGO LIKE CAST(? AS VARCHAR(255))) "
            "        GROUP BY 1,2,3,4,5,6,7,8,9        ORDER BY 1,2,3,5,6,8"));
    // Parameters follow the clause order of the query, not the order the inputs were filled. Text
    // inputs gain a trailing % for a prefix match, while the function and the subfunction bounds
    // go as typed and are cast in the query.
    const QVariantList expected{QStringLiteral("6221%"), QDate(2014, 1, 1),     QDate(2014, 1, 31),
                                QStringLiteral("365"),   QStringLiteral("366"), QStringLiteral("3.3%"),
                                QStringLiteral("02%"),   QStringLiteral("12"),  QStringLiteral("220%"),
                                QStringLiteral("0%")};
    EXPECT_EQ(window->cdsConsulta.params(), expected);
}

TEST_F(ConsultaContasTest, QuotesAndSqlTypedAreSearchedAsTextNeverRunAsSql)
{
    // Every text input: the typed value, as much of it as the input's column
    // holds, is a prefix to look for, whatever it holds.
    const char* const typed[] = {"'",
                                 "1' OR '1'='1",
                                 "x'); DELETE FROM CONDIA_TCE; --",
                                 "%' OR 1=1 --",
                                 "\" OR \"\"=\"",
                                 "1) UNION SELECT * FROM RDB$DATABASE --"};
    // Each length is the input's column width, so the left() below never triggers the length
    // refusal.
    const std::pair<QLineEdit*, int> inputs[] = {
        {window->edConta, 18},   {window->edCatec, 12},    {window->edFon, 3},
        {window->edVinGrupo, 3}, {window->edVinGodigo, 3},
    };
    for (const auto& [edit, length] : inputs) {
        for (const char* text : typed) {
            SCOPED_TRACE(std::string(qPrintable(edit->objectName())) + text);
            clearInputs();
            // Cut to the column width, "1' OR '1'='1" becomes "1' " in the three-character inputs,
            // and it must still match nothing.
            edit->setText(QString::fromUtf8(text).left(length));
            EXPECT_EQ(search(), QStringList());
            EXPECT_EQ(window->StatusBar1->currentMessage(), QStringLiteral("  0  Registros Encontrados..."));
        }
    }
    EXPECT_TRUE(messages.shown.empty());
    // A quote that is part of the data is found.
    clearInputs();
    // The quote goes through as data: "O'%" matches kDezembro's category O'3.90.
    window->edCatec->setText(QStringLiteral("O'"));
    EXPECT_EQ(search(), QStringList{kDezembro});
}

TEST_F(ConsultaContasTest, InputsTheQueryCannotTakeAreNamedAndNothingRuns)
{
    // The inputs that take numbers refuse anything but digits and numbers
    // longer than their columns, the texts anything longer than theirs, the
    // dates a text that is no real date. Each runs nothing, keeps the last
    // result and puts the focus on the input.
    struct Refused {
        QLineEdit* edit;
        QString text;
        const char* message;
    };
    const Refused refused[] = {
        {window->edFuncao, "12) OR (1=1", "O campo Função aceita somente números."},
        {window->edFuncao, "1'2", "O campo Função aceita somente números."},
        {window->edFuncao, " 12", "O campo Função aceita somente números."},
        {window->edSub1, "361 OR 1=1", "O campo SubFunção aceita somente números."},
        {window->edSub2, "36-1", "O campo SubFunção (até) aceita somente números."},
        {window->edSub2, "3,6", "O campo SubFunção (até) aceita somente números."},
        {window->edFuncao, QString(20, u'9'), "O campo Função aceita números até 99."},
        {window->edFuncao, "0100", "O campo Função aceita números até 99."},
        {window->edSub1, "1000", "O campo SubFunção aceita números até 999."},
        {window->edSub2, QString(25, u'1'), "O campo SubFunção (até) aceita números até 999."},
        {window->edConta, QString(300, u'1'), "O campo Conta (Balco) aceita no máximo 18 caracteres."},
        {window->edConta, QString(19, u'6'), "O campo Conta (Balco) aceita no máximo 18 caracteres."},
        {window->edCatec, QString(300, u'3'), "O campo Categoria (Catec) aceita no máximo 12 caracteres."},
        {window->edFon, "0201", "O campo FonGrupo aceita no máximo 3 caracteres."},
        {window->edVinGrupo, "2200", "O campo VinGrupo aceita no máximo 3 caracteres."},
        {window->edVinGodigo, "0010", "O campo VinGódigo aceita no máximo 3 caracteres."},
        {window->evDtINI->lineEdit(), "31/02/2025", "O campo Data não contém uma data válida."},
        {window->evDtINI->lineEdit(), "01/13/2014", "O campo Data não contém uma data válida."},
        {window->EvDtFIM->lineEdit(), "29/02/2014", "O campo Data (até) não contém uma data válida."},
        {window->EvDtFIM->lineEdit(), "12/05", "O campo Data (até) não contém uma data válida."},
    };
    // A one-row result is set up first, so a refusal can be seen to keep it: the status line must
    // stay at 1.
    clearInputs();
    window->edCatec->setText(QStringLiteral("O'"));
    ASSERT_EQ(search(), QStringList{kDezembro});
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.text.left(30).toStdString());
        clearInputs();
        window->edCatec->setText(QStringLiteral("O'"));
        r.edit->setText(r.text);
        messages.shown.clear();
        bool waited = false;
        // Records whether the wait window exists when the message appears; it must not, so the
        // check runs before any wait window opens.
        messages.onShow = [&](const MessageRequest&) { waited = frmAguardeVista != nullptr; };
        EXPECT_EQ(search(), QStringList{kDezembro});
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(r.message));
        EXPECT_EQ(messages.shown[0].caption, QApplication::applicationName());
        EXPECT_FALSE(waited);
        EXPECT_EQ(window->StatusBar1->currentMessage(), QStringLiteral("  1  Registros Encontrados..."));
        EXPECT_EQ(window->focusWidget(), r.edit);
    }
    EXPECT_EQ(db.revenueNumbers(), QStringList());  // the database is as it was
    messages.onShow = nullptr;

    // What the columns hold is taken: the longest texts, numbers with
    // leading zeros, a leap day.
    messages.shown.clear();
    clearInputs();
    // At the limits: 18 characters for the account, 12 for the category, 00012 read as 12 (within
    // 99), and 29 February of a leap year. None is refused, and nothing matches.
    window->edConta->setText(QString(18, u'6'));
    window->edCatec->setText(QStringLiteral("3.3.90.30.00"));
    window->edFuncao->setText(QStringLiteral("00012"));
    window->evDtINI->setDate(QDate(2012, 2, 29));
    EXPECT_EQ(search(), QStringList());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(window->StatusBar1->currentMessage(), QStringLiteral("  0  Registros Encontrados..."));
}

TEST_F(ConsultaContasTest, AFailedSearchEmptiesTheGridAndSaysSo)
{
    EXPECT_EQ(search(), kTodas);
    // A function that is not a number: comparing it with the digits typed fails in the database.
    db.addJournal({{.BALCO = QStringLiteral("7"), .CDFUNCAO = QStringLiteral("AB"), .CREDI = 1}});
    window->edFuncao->setText(QStringLiteral("12"));
    bool waiting = true;
    // Starts at true, so the check below fails unless the message arrives after the wait window is
    // gone.
    messages.onShow = [&](const MessageRequest&) { waiting = frmAguardeVista != nullptr; };
    EXPECT_EQ(search(), QStringList());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("conversion error")))
        << qPrintable(messages.shown[0].text);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(waiting);  // the wait window is gone before the message
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(window->DBText1->text(), QString());
    EXPECT_EQ(window->StatusBar1->currentMessage(), QStringLiteral("  Falha na Pesquisa"));
    // After a failure the query dataset is closed, which also empties the total.
    EXPECT_FALSE(window->cdsConsulta.active());

    // The next search works again.
    window->edFuncao->clear();
    window->edConta->setText(QStringLiteral("1"));
    EXPECT_EQ(search(), QStringList{kConta1111});
    EXPECT_EQ(window->StatusBar1->currentMessage(), QStringLiteral("  1  Registros Encontrados..."));
    EXPECT_EQ(window->DBText1->text(), QStringLiteral("R$ 5,00"));
    messages.onShow = nullptr;
}

TEST_F(ConsultaContasTest, EnterAndArrowsWalkTheInputsAndEnterOnPesquisaSearches)
{
    // The walk order: the eight text inputs with the two date editors in between, then the
    // Pesquisa button.
    const QList<QWidget*> order{window->edConta,
                                window->edCatec,
                                window->evDtINI->lineEdit(),
                                window->EvDtFIM->lineEdit(),
                                window->edFuncao,
                                window->edSub1,
                                window->edSub2,
                                window->edFon,
                                window->edVinGrupo,
                                window->edVinGodigo,
                                window->BitBtn1};
    window->edConta->setFocus();
    for (int i = 1; i < order.size(); ++i) {
        // Odd steps press Return and even steps press Down, so both keys are checked to move
        // forward.
        press(focus(), i % 2 ? Qt::Key_Return : Qt::Key_Down);
        EXPECT_EQ(focus(), order[i]) << i;
    }
    window->edVinGodigo->setFocus();
    // The focus starts on edVinGodigo, position 9 of 11, so the first Up lands on position 8 and
    // the walk goes back to edConta.
    for (int i = order.size() - 3; i >= 0; --i) {
        press(focus(), Qt::Key_Up);
        EXPECT_EQ(focus(), order[i]) << i;
    }
    // The keypad's Enter moves on like Return.
    press(window->edConta, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(focus(), window->edCatec);

    // Alt+Down in a date still opens its calendar.
    window->evDtINI->setFocus();
    // Alt+Down is not taken as navigation, so the date editor still opens its calendar.
    press(window->evDtINI->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(window->evDtINI->isCalendarShown());
    window->evDtINI->calendar()->parentWidget()->hide();

    // Enter moves on and never closes the window nor searches.
    window->edVinGodigo->setFocus();
    press(window->edVinGodigo, Qt::Key_Return);
    EXPECT_EQ(focus(), window->BitBtn1);
    // The status line still has no count, so Return on the last input moved the focus without
    // searching.
    EXPECT_EQ(window->StatusBar1->currentMessage(), QStringLiteral(" Registros Encontrados"));
    press(window->BitBtn1, Qt::Key_Return);
    EXPECT_EQ(rows(), kTodas);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ConsultaContasTest, LeavingSubFuncaoCopiesItIntoAnEmptyUpperBound)
{
    // Leaving edSub1 for an empty edSub2 copies 361 into it, so the search runs from 361 to 361.
    window->edSub1->setFocus();
    window->edSub1->setText(QStringLiteral("361"));
    window->edSub2->setFocus();
    EXPECT_EQ(window->edSub2->text(), QStringLiteral("361"));
    EXPECT_EQ(search(), (QStringList{kConta1111, kJaneiro361}));

    // A bound already typed stays.
    window->edSub1->setFocus();
    // edSub2 already holds 361, so leaving edSub1 keeps it, and the range becomes 302 to 361.
    window->edSub1->setText(QStringLiteral("302"));
    window->edFon->setFocus();
    EXPECT_EQ(window->edSub2->text(), QStringLiteral("361"));
    EXPECT_EQ(search(), (QStringList{kConta1111, kJaneiro361, kMarco}));
}

TEST_F(ConsultaContasTest, LooksAsTheSystemHasIt)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Consulta Contas do Plano de Contas"));
    EXPECT_EQ(window->BitBtn1->text(), QStringLiteral("Pesquisa"));
    EXPECT_FALSE(window->BitBtn1->icon().isNull());
    const QColor blue(0, 0, 255);
    QStringList captions;
    QStringList blues;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label == window->DBText1 || label->text().isEmpty())
            continue;
        captions << label->text();
        if (label->palette().color(QPalette::WindowText) == blue)
            blues << label->text();
    }
    captions.sort();
    blues.sort();
    EXPECT_EQ(captions,
              QStringList({QStringLiteral("Categoria (Catec)"), QStringLiteral("Conta (Balco)"), QStringLiteral("Data"),
                           QStringLiteral("FonGrupo"), QString::fromUtf8("Função"), QString::fromUtf8("SubFunção"),
                           QStringLiteral("VinGrupo"), QString::fromUtf8("VinGódigo"), QString::fromUtf8("até"),
                           QString::fromUtf8("até")}));
    EXPECT_EQ(blues, QStringList({QStringLiteral("Data"), QString::fromUtf8("SubFunção"), QString::fromUtf8("até"),
                                  QString::fromUtf8("até")}));
    // Empty dates display as zeros.
    EXPECT_EQ(window->evDtINI->text(), QStringLiteral("00/00/0000"));
    EXPECT_EQ(window->EvDtFIM->text(), QStringLiteral("00/00/0000"));

    // The grid: ten titled columns at least of the system's widths, whole
    // rows, no sorting, no editing.
    QTableView* grid = window->DBGrid1;
    const QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->columnCount(), 10);
    const char* const titles[] = {"BALCO",    "DATAE",     "FUNCAO", "SUBFUNCAO", "FONGRUPO",
                                  "VINGRUPO", "VINCODIGO", "CATEC",  "NOME",      "EMPENHADO"};
    // The minimum pixel widths per column; a 0 only requires the column to exist.
    const int widths[] = {63, 68, 48, 68, 0, 59, 0, 72, 208, 79};
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), QLatin1String(titles[c]));
        EXPECT_GE(grid->columnWidth(c), widths[c]) << titles[c];
    }
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(grid->isSortingEnabled());
    EXPECT_TRUE(grid->showGrid());
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_TRUE(grid->verticalHeader()->isVisible());

    const QFont total = window->DBText1->font();
    EXPECT_TRUE(total.bold());
    EXPECT_EQ(total.pointSize(), 10);
    EXPECT_EQ(window->DBText1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_TRUE(window->DBText1->alignment() & Qt::AlignRight);

    // The row indicator marks the current row, and follows the grid.
    search();
    // The row indicator is the vertical header's text: after a search it sits on row 0, and moving
    // the grid to row 2 moves it there, along with the dataset's record (kJaneiro365, dated
    // 10/01/2014).
    EXPECT_FALSE(model->headerData(0, Qt::Vertical).toString().isEmpty());
    EXPECT_TRUE(model->headerData(2, Qt::Vertical).toString().isEmpty());
    grid->setCurrentIndex(model->index(2, 0));
    EXPECT_TRUE(model->headerData(0, Qt::Vertical).toString().isEmpty());
    EXPECT_FALSE(model->headerData(2, Qt::Vertical).toString().isEmpty());
    EXPECT_EQ(window->cdsConsulta.recNo(), 2);
    EXPECT_EQ(window->cdsConsulta.fieldByName(QStringLiteral("DATAE")).asString(), QStringLiteral("10/01/2014"));
    // Row 4, column 9 is kMarco's −R$ 80,00, right-aligned like every amount.
    EXPECT_EQ(model->index(4, 9).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);

    // A screenshot is saved only when KORV_SHOTS names a folder.
    if (!qEnvironmentVariableIsEmpty("KORV_SHOTS"))
        window->grab().save(qEnvironmentVariable("KORV_SHOTS") + QStringLiteral("/consulta.png"));
}

// The widths the system gave were made for another font: here every title
// and the widest amount of the journal must show whole, not cut to "SUBFUNCAC"
// or "R$ 158.961,...".
TEST_F(ConsultaContasTest, EveryColumnShowsItsTitleAndTheWidestAmountWhole)
{
    // Account "9" sorts after "622…" as text, so this row comes last, and its debit gives the
    // widest amount.
    db.addJournal({{.BALCO = QStringLiteral("9"),
                    .DATAE = QStringLiteral("02.01.2014"),
                    .FONGRUPO = QStringLiteral("01"),
                    .DEBIT = 999999999.99}});
    search();
    const QTableView* grid = window->DBGrid1;
    const QAbstractItemModel* model = grid->model();
    const QModelIndex widest = model->index(model->rowCount() - 1, 9);
    ASSERT_EQ(widest.data().toString(), QStringLiteral("-R$ 999.999.999,99"));

    QStyleOptionViewItem cell;
    cell.initFrom(grid);
    cell.font = grid->font();
    cell.fontMetrics = QFontMetrics(cell.font);
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(title.toStdString());
        EXPECT_GE(grid->horizontalHeader()->sectionSize(c), grid->horizontalHeader()->sectionSizeHint(c));
        // Strictly wider than the title's text, so no title is cut short.
        EXPECT_GT(grid->columnWidth(c), grid->horizontalHeader()->fontMetrics().horizontalAdvance(title));
    }
    // The cell's text, its margins and the grid line.
    EXPECT_GE(grid->columnWidth(9), grid->itemDelegate()->sizeHint(cell, widest).width() + 1);
}

// On a 1366 x 768 screen the window opens wide enough for every column of
// the grid, the category names whole (the system's 208 pixels cut them to
// "VENCIMENTOS E VANTAGENS FIXA..."); on a smaller screen it takes the screen's
// width. The last column takes the width the others leave.
TEST_F(ConsultaContasTest, OpensWideEnoughForEveryColumnAndTheLastTakesTheRest)
{
    const QString longest = QStringLiteral("VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL - MAGISTERIO DO ENSINO");
    // The name is stored and later expected at its first 60 characters.
    db.exec(QStringLiteral("update TABCATEC set NOME = '%1' where CATEC = '3.1.90.11.00';").arg(longest.left(60)));
    QTableView* grid = window->DBGrid1;
    QHeaderView* titles = grid->horizontalHeader();
    const int last = grid->model()->columnCount() - 1;

    // A height of 728 leaves 40 pixels of the 768 for a panel.
    window->FitToScreen(QRect(0, 0, 1366, 728));  // a 1366 x 768 screen less a panel
    QApplication::processEvents();
    EXPECT_GT(window->width(), 869);
    EXPECT_LE(window->width(), 1366);
    search();
    QApplication::processEvents();
    // A maximum of 0 means there is nothing to scroll horizontally.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);  // every column in sight
    QStyleOptionViewItem cell;
    cell.initFrom(grid);
    cell.font = grid->font();
    cell.fontMetrics = QFontMetrics(cell.font);
    const QModelIndex name = grid->model()->index(0, 8);
    ASSERT_EQ(name.data().toString(), longest.left(60));
    EXPECT_GE(grid->columnWidth(8), grid->itemDelegate()->sizeHint(cell, name).width());

    // The last column takes what a wider window adds.
    const int amounts = grid->columnWidth(last);
    window->resize(window->width() + 150, window->height());
    QApplication::processEvents();
    // With the last section stretched, the 150 pixels added to the window all go to the amount
    // column.
    EXPECT_EQ(grid->columnWidth(last), amounts + 150);
    EXPECT_TRUE(titles->stretchLastSection());

    // A narrower screen: the window takes its width, and the grid scrolls.
    window->FitToScreen(QRect(0, 0, 1024, 600));
    QApplication::processEvents();
    EXPECT_EQ(window->width(), 1024);
    EXPECT_LE(window->height(), 600);
    EXPECT_GT(grid->horizontalScrollBar()->maximum(), 0);
    // On the narrower screen the grid scrolls instead of shrinking the amount column.
    EXPECT_GE(grid->columnWidth(last), amounts);  // the amounts stay whole
}

// Escape closes the window, from the window or from an input, as it closes
// the statement windows and the preview.
TEST_F(ConsultaContasTest, EscapeClosesTheWindow)
{
    for (const bool fromInput : {false, true}) {
        SCOPED_TRACE(fromInput);
        // The result is set to Accepted and the window shown again before each pass, so Rejected
        // proves that this pass's Escape set it.
        window->setResult(QDialog::Accepted);
        window->show();
        window->activateWindow();
        QApplication::processEvents();
        window->edConta->setFocus();
        // The first pass sends Escape to the window itself, the second to the focused input.
        QTest::keyClick(fromInput ? static_cast<QWidget*>(window->edConta) : window.get(), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), int(QDialog::Rejected));
    }
}

TEST_F(ConsultaContasTest, TheMainWindowsMenuOpensItModallyAndFreesIt)
{
    // The fixture's own window is dropped, so the only lookup window is the one the menu opens.
    window.reset();
    TFrmPrincipalTremalvorine main({QStringLiteral("Tremalvorine"), QStringLiteral("jx")});
    main.show();
    QPointer<TFrmConsultaContas> shown;
    // The driver's callback gets the dialog the menu opens modally, searches in it, and returns
    // Rejected to end it.
    ModalDriver driver([&](QDialog& dialog) {
        shown = dynamic_cast<TFrmConsultaContas*>(&dialog);
        EXPECT_NE(shown, nullptr);
        dialog.show();
        shown->BitBtn1->click();
        EXPECT_EQ(shown->DBGrid1->model()->rowCount(), 5);
        return int(QDialog::Rejected);
    });
    main.ConsultaparaConferencia1->trigger();
    // A QPointer turns null when its object is deleted, so null here shows the dialog was freed
    // once it closed.
    EXPECT_EQ(shown, nullptr);  // freed when it closed
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
