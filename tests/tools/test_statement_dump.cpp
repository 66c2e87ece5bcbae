// korv_dump on the summary statements: statement 7's window dataset with its
// stored calculated fields in the window's order, and statement 9's two
// columns as the filtered views its report reads.

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "fixtures/SummaryJournal.h"
#include "support/TestProgramFolder.h"

namespace {

class StatementDumpTest : public ::testing::Test {
protected:
    // korv_dump's datasets for `statement`, one JSON object each. The test's
    // own attachment is closed first: the embedded engine lets one process
    // at a time open the file.
    std::vector<QJsonObject> dump(const char* statement)
    {
        if (dm->Conexao.connected())
            dm->Conexao.close();
        QProcess process;
        process.start(BuildBinFolder() + QStringLiteral("korv_dump"),
                      {QStringLiteral("--database"), db.databaseFile(), QStringLiteral("--statement"),
                       QString::fromLatin1(statement), QStringLiteral("--end"), QStringLiteral("31.03.2014")});
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        std::vector<QJsonObject> dataSets;
        for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                dataSets.push_back(QJsonDocument::fromJson(line).object());
        return dataSets;
    }

    // The rows of a dataset, each as compact JSON.
    static QStringList rows(const QJsonObject& dataSet)
    {
        QStringList texts;
        for (const QJsonValue& row : dataSet.value(QStringLiteral("rows")).toArray())
            texts << QString::fromUtf8(QJsonDocument(row.toArray()).toJson(QJsonDocument::Compact));
        return texts;
    }

    StatementDatabase db;
};

TEST_F(StatementDumpTest, StatementSevenCarriesItsCalculatedFieldsInTheWindowsOrder)
{
    AddSummaryJournal(db);
    // Cash without a source group: appended last, shown first.
    db.addJournal({{.BALCO = "111110100", .IE = 1, .UG = 1, .VINGRUPO = "220", .VINCODIGO = "001", .DEBIT = 5}});
    const std::vector<QJsonObject> dataSets = dump("7");
    ASSERT_EQ(dataSets.size(), 1u);
    QStringList fields;
    for (const QJsonValue& field : dataSets[0].value(QStringLiteral("fields")).toArray())
        fields << field.toString();
    EXPECT_EQ(fields.mid(13).join(QLatin1Char(',')), QStringLiteral("DISPONIVEL,SOMAF,SOMAH,SOMAJ,SOMAL"));
    EXPECT_EQ(
        rows(dataSets[0]),
        QStringList({
            QString::fromUtf8(R"([0,1,"APLICAÇÃO",null,null,"220","001","MERENDA",0,0,0,0,0,5,0,0,0,0])"),
            QString::fromUtf8(R"([0,1,"APLICAÇÃO","05","UNIAO","220","001","MERENDA",80,0,35,10,4,0,80,45,70,76])"),
            QString::fromUtf8(R"([0,1,"APLICAÇÃO","91","EXERC ANT","220","001","MERENDA",0,20,0,0,0,20,20,20,20,20])"),
        }));
}

TEST_F(StatementDumpTest, StatementNineWritesBothColumnsAsTheReportReadsThem)
{
    AddSummaryJournal(db);
    const std::vector<QJsonObject> dataSets = dump("9");
    ASSERT_EQ(dataSets.size(), 3u);  // cdsQ9A1, cdsQ9A2, cdsQ9B
    const auto seqs = [](const QJsonObject& dataSet) {
        QList<int> values;
        for (const QJsonValue& row : dataSet.value(QStringLiteral("rows")).toArray())
            values << row.toArray().at(1).toInt();
        return values;
    };
    EXPECT_EQ(seqs(dataSets[0]), QList<int>({1, 2, 3, 4, 5, 10, 11, 12, 20, 21}));
    EXPECT_EQ(seqs(dataSets[1]), QList<int>({30, 31, 32, 40, 41, 50, 51, 52, 53, 54}));
    EXPECT_EQ(rows(dataSets[0]).at(2),
              QString::fromUtf8(R"([0,3,"RECEITAS DE IMPOSTOS","Total da Receita de Impostos","1.050,45"])"));
    EXPECT_EQ(rows(dataSets[1]).at(8),
              QString::fromUtf8(
                  R"([0,53,"RECURSOS VINCULADOS","APLICAÇÃO TOTAL DE 100% Eventual saldo não aplicado",null])"));
    EXPECT_EQ(seqs(dataSets[2]), QList<int>({1, 2, 3, 3, 4, 5, 6}));  // ORDEM
}

}  // namespace
