#include "UClasseEnsinoQuadro7.h"

#include "BaseDados.h"
#include "StatementLayouts.h"
#include "UClasseEnsinoQuadro2.h"
#include "UClasseEnsinoQuadro3.h"
#include "UClasseEnsinoQuadro4.h"
#include "funcoes.h"

namespace {

const QString kChave = QStringLiteral("FONGRUPO;VINGRUPO;VINCODIGO");
const QStringList kCamposChave = {QStringLiteral("FONGRUPO"), QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO")};
const QStringList kValores = {QStringLiteral("ARRECADADO"), QStringLiteral("SALDO_ANT"), QStringLiteral("EMPENHADO"),
                              QStringLiteral("LIQUIDADO"),  QStringLiteral("PAGO"),      QStringLiteral("DISPONIVEL")};

// The tie groups 200, 210, 220, 230 and 240 and those beginning with 25 or
// 26, with a tie code other than 000; each step's filter ends so.
const QString kVinculos = QStringLiteral(
    "(VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO = '220' OR   VINGRUPO = '230' OR "
    "VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*') AND  (VINCODIGO <> '000') ");
// Statement 2's line 1 of quadro 1: transfers among the tied revenues.
const QString kFiltroArrecadado = QStringLiteral(" (QUADRO = 1) AND (SEQ = 0001) AND  ") + kVinculos;
// Statement 4's line 7: resources of previous years.
const QString kFiltroSaldoAnt = QStringLiteral(" (QUADRO = 2) AND (SEQ = 0007) AND  ") + kVinculos;
const QString kFiltroDespesa = QStringLiteral(" ") + kVinculos;
const QString kFiltroDisponivel = QStringLiteral(" (VINGRUPO = '2*') AND  ") + kVinculos;

QVector<FieldDef> layout()
{
    QVector<FieldDef> fields = {
        {QStringLiteral("QUADRO"), FieldType::Integer},
        {QStringLiteral("SEQ"), FieldType::Integer},
        {QStringLiteral("TITULO"), FieldType::String, 255},
    };
    fields << SourceAndTieFields();
    for (const QString& campo : kValores)
        fields << FieldDef{campo, FieldType::Float};
    return fields;
}

// Sets the filter on a temporary that a step walks.
void filtra(DataSet& T, const QString& filtro)
{
    T.setFilter(filtro);
    T.setFiltered(true);
    T.open();
}

// Each record of T that its filter lets through, in T's order.
void paraCada(DataSet& T, const std::function<void(const DataSet& R)>& registro)
{
    for (T.first(); !T.eof(); T.next())
        registro(T);
}

// A new row for record R: its source group and tie copied as they are, the
// step's amounts, 0 in every other amount.
void novaLinha(DataSet& CDS, const DataSet& R, const QStringList& campos, const QVector<double>& valores)
{
    CDS.append();
    CDS.setFieldValue(QStringLiteral("QUADRO"), 0);
    CDS.setFieldValue(QStringLiteral("SEQ"), 1);
    CDS.setFieldValue(QStringLiteral("TITULO"), QString::fromUtf8("APLICAÇÃO"));
    for (const FieldDef& campo : SourceAndTieFields())
        CDS.setFieldValue(campo.name, R.fieldByName(campo.name).value());
    SetFields(CDS, kValores, 0.0);
    for (int i = 0; i < campos.size(); ++i)
        CDS.setFieldValue(campos[i], valores[i]);
    CDS.post();
}

// Steps 2 to 4: R's columns `deR` are added into `campos` of the first row of
// R's key, each sum rounded as it is stored; a key not yet there gets a row.
void acumula(DataSet& CDS, const DataSet& R, const QStringList& campos, const QStringList& deR)
{
    QVariantList chave;
    for (const QString& campo : kCamposChave)
        chave << R.fieldByName(campo).asString();
    QVector<double> valores;
    for (const QString& coluna : deR)
        valores << ArredondaValor(R.fieldByName(coluna).asFloat(), 2);
    if (!CDS.locate(kChave, chave)) {
        novaLinha(CDS, R, campos, valores);
        return;
    }
    CDS.edit();
    for (int i = 0; i < campos.size(); ++i)
        CDS.setFieldValue(campos[i],
                          ArredondaValor(CDS.fieldByName(campos[i]).asFloat() + R.fieldByName(deR[i]).asFloat(), 2));
    CDS.post();
}

}  // namespace

void UClasseEnsinoQuadro7::DefineCdsQ7(DataSet& cdsQ7)
{
    for (const FieldDef& campo : layout())
        cdsQ7.addField(campo);
    for (const char* nome : {"SOMAF", "SOMAH", "SOMAJ", "SOMAL"}) {
        FieldDef campo{QString::fromLatin1(nome), FieldType::Float};
        campo.calculated = true;
        cdsQ7.addField(campo);
    }
    cdsQ7.setOnCalcFields(cdsQ7CalcFields);
}

void UClasseEnsinoQuadro7::cdsQ7CalcFields(DataSet& cdsQ7)
{
    const auto valor = [&cdsQ7](const char* campo) { return cdsQ7.fieldByName(QString::fromLatin1(campo)).asFloat(); };
    cdsQ7.setFieldValue(QStringLiteral("SOMAF"), ArredondaValor(valor("SALDO_ANT") + valor("ARRECADADO"), 2));
    cdsQ7.setFieldValue(QStringLiteral("SOMAH"), ArredondaValor(valor("SOMAF") - valor("EMPENHADO"), 2));
    cdsQ7.setFieldValue(QStringLiteral("SOMAJ"), ArredondaValor(valor("SOMAF") - valor("LIQUIDADO"), 2));
    cdsQ7.setFieldValue(QStringLiteral("SOMAL"), ArredondaValor(valor("SOMAF") - valor("PAGO"), 2));
}

void TEnsinoQ7::GeraQuadro(DataSet& CDS, const StatementPeriod& Periodo)
{
    DefineIfEmpty(CDS, layout());

    // Step 1: one row per revenue code collected, without look-up.
    TemporaryTable T1(TEnsinoQ2::GeraQuadro, Periodo);
    filtra(T1.table(), kFiltroArrecadado);
    SaveLayoutFile(T1.table(), QStringLiteral("TREMALVORINEQ2.XML"));
    paraCada(T1.table(), [&CDS](const DataSet& R) {
        novaLinha(CDS, R, {QStringLiteral("ARRECADADO")},
                  {ArredondaValor(R.fieldByName(QStringLiteral("ACUMULADO")).asFloat(), 2)});
    });

    // Step 2: the balance of previous years.
    TemporaryTable T2(TEnsinoQ4::GeraQuadro, Periodo);
    filtra(T2.table(), kFiltroSaldoAnt);
    paraCada(T2.table(), [&CDS](const DataSet& R) {
        acumula(CDS, R, {QStringLiteral("SALDO_ANT")}, {QStringLiteral("SALDO_ANT")});
    });

    // Step 3: the expense of both lines of statement 3.
    TemporaryTable T3(TEnsinoQ3::GeraQuadro, Periodo);
    filtra(T3.table(), kFiltroDespesa);
    paraCada(T3.table(), [&CDS](const DataSet& R) { acumula(CDS, R, ExecutionFields, ExecutionFields); });

    // Step 4: the money available, from every line of statement 4.
    TemporaryTable T4(TEnsinoQ4::GeraQuadro, Periodo);
    filtra(T4.table(), kFiltroDisponivel);
    paraCada(T4.table(),
             [&CDS](const DataSet& R) { acumula(CDS, R, {QStringLiteral("DISPONIVEL")}, {QStringLiteral("SALDO")}); });
}
