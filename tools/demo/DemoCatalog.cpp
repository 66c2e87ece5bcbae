/*
 * Holds the demo municipality's tables as literal records, and each function builds a fresh QList
 * on every call without keeping any state between calls. The char pointers refer to string
 * literals, so the records stay valid for the whole run. The tables meet through shared codes:
 * revenues, expenses, accounts and previous balances name group-and-code ties from Vinculos, and
 * expenses name codes from Subfuncoes and Categorias. The bank fields of revenues and expenses
 * name a CONTA of Contas. DottedRevenueCode turns a revenue's eight-digit code into the form the
 * revenue table keeps.
 */
#include "DemoCatalog.h"

#include <QString>

namespace demo {

// Source groups keyed by a two-digit code. The 9x codes repeat the 0x groups for money of previous
// years, so 05 pairs with 95. The previous balances below use only 9x groups, while revenues,
// expenses and accounts use only 0x groups.
QList<Named> FonteGrupos()
{
    // Kept in code order, 01 to 07 and then 91 to 97.
    return {
        {"01", "TESOURO"},
        {"02", "TRANSFERÊNCIAS E CONVÊNIOS ESTADUAIS-VINCULADOS"},
        {"03", "RECURSOS PRÓPRIOS DE FUNDOS ESPECIAIS DE DESPESA-VINCULADOS"},
        {"04", "RECURSOS PRÓPRIOS DA ADMINISTRAÇÃO INDIRETA"},
        {"05", "TRANSFERÊNCIAS E CONVÊNIOS FEDERAIS-VINCULADOS"},
        {"06", "OUTRAS FONTES DE RECURSOS"},
        {"07", "OPERAÇÕES DE CRÉDITO"},
        {"91", "TESOURO - EXERCÍCIOS ANTERIORES"},
        {"92", "TRANSF. E CONVÊNIOS ESTADUAIS-VINCULADOS - EXERCÍCIOS ANTERIORES"},
        {"93", "RECURSOS PRÓPRIOS DE FUNDOS ESPECIAIS - EXERCÍCIOS ANTERIORES"},
        {"94", "RECURSOS PRÓPRIOS DA ADMINISTRAÇÃO INDIRETA - EXERCÍCIOS ANTERIORES"},
        {"95", "TRANSF. E CONVÊNIOS FEDERAIS-VINCULADOS - EXERCÍCIOS ANTERIORES"},
        {"96", "OUTRAS FONTES DE RECURSOS - EXERCÍCIOS ANTERIORES"},
        {"97", "OPERAÇÕES DE CRÉDITO - EXERCÍCIOS ANTERIORES"},
    };
}

// Ties are keyed by group and code together. A group can repeat with several codes, and 000 marks
// its general entry, as 220 does with 000, 005 and 006. Every group-and-code pair used by the
// revenue, expense, account and previous-balance tables appears in this list.
QList<TieCode> Vinculos()
{
    // Sorted by group, then by code within the group.
    return {
        {"000", "000", "SEM VINCULAÇÃO"},
        {"110", "000", "GERAL"},
        {"200", "000", "ENSINO - GERAL"},
        {"210", "000", "EDUCAÇÃO INFANTIL"},
        {"210", "002", "PNAE - ALIMENTAÇÃO ESCOLAR"},
        {"211", "000", "EDUCAÇÃO INFANTIL - RENDIMENTOS DE APLICAÇÕES"},
        {"220", "000", "ENSINO FUNDAMENTAL"},
        {"220", "005", "QUOTA-PARTE DO SALÁRIO-EDUCAÇÃO"},
        {"220", "006", "PNATE - TRANSPORTE ESCOLAR"},
        {"221", "000", "ENSINO FUNDAMENTAL - RENDIMENTOS DE APLICAÇÕES"},
        {"230", "004", "CONVÊNIO FNDE - CONSTRUÇÃO DE ESCOLAS"},
        {"230", "007", "OPERAÇÃO DE CRÉDITO - REFORMA DE ESCOLAS"},
        {"240", "000", "EDUCAÇÃO ESPECIAL"},
        {"240", "003", "CONVÊNIO ESTADUAL - TRANSPORTE DE ALUNOS"},
        {"240", "008", "CONVÊNIO ESTADUAL - MOBILIÁRIO ESCOLAR"},
        {"241", "000", "EDUCAÇÃO ESPECIAL - RENDIMENTOS DE APLICAÇÕES"},
        {"251", "000", "FUNDEF - MAGISTÉRIO"},
        {"252", "000", "FUNDEF - OUTRAS DESPESAS"},
        {"253", "000", "FUNDEF - RENDIMENTOS DE APLICAÇÕES"},
        {"260", "000", "FUNDEB - EDUCAÇÃO DE JOVENS E ADULTOS"},
        {"261", "000", "FUNDEB - MAGISTÉRIO 60%"},
        {"262", "000", "FUNDEB - OUTRAS DESPESAS 40%"},
        {"263", "000", "FUNDEB - RENDIMENTOS DE APLICAÇÕES"},
        {"264", "000", "FUNDEB - INATIVOS DO MAGISTÉRIO"},
        {"265", "000", "FUNDEB - INATIVOS DE OUTROS SERVIDORES"},
    };
}

// Economic categories in dotted form, the same strings the catec field of an expense carries;
// every expense's category is one of these.
QList<Named> Categorias()
{
    return {
        {"3.1.90.01.00", "APOSENTADORIAS E REFORMAS"},
        {"3.1.90.03.00", "PENSÕES"},
        {"3.1.90.11.00", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL"},
        {"3.1.90.13.00", "OBRIGAÇÕES PATRONAIS"},
        {"3.1.90.91.00", "SENTENÇAS JUDICIAIS"},
        {"3.3.90.30.00", "MATERIAL DE CONSUMO"},
        {"3.3.90.39.00", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA"},
        {"4.4.90.51.00", "OBRAS E INSTALAÇÕES"},
        {"4.4.90.52.00", "EQUIPAMENTOS E MATERIAL PERMANENTE"},
    };
}

// Subfunctions by three-digit code; every subfuncao an expense names is among these nine.
QList<Named> Subfuncoes()
{
    return {
        {"122", "ADMINISTRAÇÃO GERAL"},          {"181", "POLICIAMENTO"},      {"306", "ALIMENTAÇÃO E NUTRIÇÃO"},
        {"361", "ENSINO FUNDAMENTAL"},           {"362", "ENSINO MÉDIO"},      {"365", "EDUCAÇÃO INFANTIL"},
        {"366", "EDUCAÇÃO DE JOVENS E ADULTOS"}, {"367", "EDUCAÇÃO ESPECIAL"}, {"368", "EDUCAÇÃO BÁSICA"},
    };
}

// A revenue code can repeat with different ties and banks, as 13250105 does four times, so the
// code alone does not identify an item. Collection can fall below the forecast: 17213600 forecasts
// 0.4e6 and collects 0.38e6.
QList<Revenue> Receitas()
{
    // Only six transfers carry a deduction share, 0.2 each, while CIDE and every other item carry
    // 0. For ICMS, 0.2 of the 118.6e6 collected is 23.72e6. The first 19 items, own taxes and
    // transfers, have no bank, and every bank named after them is a CONTA of Contas. One account
    // can take several ties, as 106 takes both 240/003 and 240/008.
    return {
        // Own taxes, active tax debt, fines and interest (tax-revenue base).
        {"11120200", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA", "01", "110", "000", 46e6, 0, 48.2e6,
         nullptr, 0},
        {"11120431", "IMPOSTO DE RENDA RETIDO NAS FONTES - TRABALHO", "01", "110", "000", 7e6, 0.4e6, 7.6e6, nullptr,
         0},
        {"11120800", "IMPOSTO SOBRE TRANSMISSÃO INTER VIVOS DE BENS IMÓVEIS", "01", "110", "000", 8.5e6, 0, 9.1e6,
         nullptr, 0},
        {"11130500", "IMPOSTO SOBRE SERVIÇOS DE QUALQUER NATUREZA", "01", "110", "000", 60e6, 2e6, 62.4e6, nullptr, 0},
        {"19311100", "RECEITA DA DÍVIDA ATIVA DO IPTU", "01", "110", "000", 5.5e6, 0, 6.1e6, nullptr, 0},
        {"19311200", "RECEITA DA DÍVIDA ATIVA DO ITBI", "01", "110", "000", 0.5e6, 0, 0.62e6, nullptr, 0},
        {"19311300", "RECEITA DA DÍVIDA ATIVA DO ISS", "01", "110", "000", 2.2e6, 0, 2.45e6, nullptr, 0},
        {"19113800", "MULTAS E JUROS DE MORA DO IPTU", "01", "110", "000", 0.8e6, 0, 0.93e6, nullptr, 0},
        {"19114000", "MULTAS E JUROS DE MORA DO ISS", "01", "110", "000", 0.45e6, 0, 0.51e6, nullptr, 0},
        {"19113500", "MULTAS E JUROS DE MORA DE OUTRAS TAXAS", "01", "110", "000", 0.15e6, 0, 0.18e6, nullptr, 0},
        {"19131100", "MULTAS E JUROS DE MORA DA DÍVIDA ATIVA DO IPTU", "01", "110", "000", 1e6, 0, 1.12e6, nullptr, 0},
        {"19131300", "MULTAS E JUROS DE MORA DA DÍVIDA ATIVA DO ISS", "01", "110", "000", 0.25e6, 0, 0.29e6, nullptr,
         0},
        // Constitutional transfers; 20% of each is retained for FUNDEB.
        {"17210102", "COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS", "01", "110", "000", 44e6, 1.5e6, 45.3e6,
         nullptr, 0.2},
        {"17210105", "COTA-PARTE DO IMPOSTO TERRITORIAL RURAL", "01", "110", "000", 0.14e6, 0, 0.16e6, nullptr, 0.2},
        {"17213600", "TRANSFERÊNCIA FINANCEIRA - LC 87/96", "01", "110", "000", 0.4e6, 0, 0.38e6, nullptr, 0.2},
        {"17220101", "COTA-PARTE DO ICMS", "01", "110", "000", 115e6, 3e6, 118.6e6, nullptr, 0.2},
        {"17220102", "COTA-PARTE DO IPVA", "01", "110", "000", 31e6, 0, 32.2e6, nullptr, 0.2},
        {"17220104", "COTA-PARTE DO IPI SOBRE EXPORTAÇÃO", "01", "110", "000", 1.2e6, 0, 1.24e6, nullptr, 0.2},
        {"17220113", "COTA-PARTE DA CIDE", "01", "110", "000", 0.5e6, 0, 0.47e6, nullptr, 0},
        // Education's tied revenues.
        {"17213500", "TRANSFERÊNCIA DO SALÁRIO-EDUCAÇÃO", "05", "220", "005", 5e6, 0.3e6, 5.35e6, "103", 0},
        {"17610200", "TRANSFERÊNCIAS DE CONVÊNIOS DA UNIÃO PARA A EDUCAÇÃO", "05", "210", "002", 2.6e6, 0, 2.7e6, "104",
         0},
        {"17610200", "CONVÊNIO FNDE - CONSTRUÇÃO DE ESCOLAS", "05", "230", "004", 2.5e6, 0, 2.2e6, "107", 0},
        {"17620200", "CONVÊNIO ESTADUAL - TRANSPORTE DE ALUNOS", "02", "240", "003", 2e6, 0.2e6, 2.1e6, "106", 0},
        {"21140100", "OPERAÇÃO DE CRÉDITO INTERNA - MOBILIÁRIO ESCOLAR", "02", "240", "008", 0.3e6, 0, 0.28e6, "106",
         0},
        {"21230100", "OPERAÇÃO DE CRÉDITO EXTERNA - REFORMA DE ESCOLAS", "05", "230", "007", 1e6, 0, 0.9e6, "107", 0},
        {"24210200", "TRANSFERÊNCIA DE CAPITAL DA UNIÃO - ESCOLAS", "05", "230", "004", 1.5e6, 0, 1.45e6, "107", 0},
        {"24220200", "TRANSFERÊNCIA DE CAPITAL DO ESTADO - TRANSPORTE", "02", "240", "003", 0.8e6, 0, 0.75e6, "106", 0},
        {"24710200", "CONVÊNIO DE CAPITAL DA UNIÃO - PNATE", "05", "220", "006", 0.7e6, 0, 0.74e6, "103", 0},
        {"24720200", "CONVÊNIO DE CAPITAL DO ESTADO - MOBILIÁRIO", "02", "240", "008", 0.2e6, 0, 0.21e6, "106", 0},
        // Gains of the education money held in investments.
        {"13250105", "REMUNERAÇÃO DE APLICAÇÕES FINANCEIRAS DA EDUCAÇÃO", "01", "211", "000", 0.24e6, 0, 0.26e6, "401",
         0},
        {"13250105", "REMUNERAÇÃO DE APLICAÇÕES - ENSINO FUNDAMENTAL", "01", "221", "000", 0.48e6, 0, 0.51e6, "401", 0},
        {"13250105", "REMUNERAÇÃO DE APLICAÇÕES - SALÁRIO-EDUCAÇÃO", "05", "220", "005", 0.11e6, 0, 0.12e6, "201", 0},
        {"13250105", "REMUNERAÇÃO DE APLICAÇÕES - FUNDEF", "02", "253", "000", 0.05e6, 0, 0.06e6, "108", 0},
        // FUNDEB.
        {"17240100", "TRANSFERÊNCIAS DE RECURSOS DO FUNDEB", "02", "261", "000", 36e6, 1e6, 37.1e6, "101", 0},
        {"17240100", "TRANSFERÊNCIAS DO FUNDEB - OUTRAS DESPESAS", "02", "262", "000", 24e6, 0.6e6, 24.7e6, "102", 0},
        {"17240200", "COMPLEMENTAÇÃO DA UNIÃO AO FUNDEB", "05", "262", "000", 0.8e6, 0, 0.82e6, "102", 0},
        {"13250102", "REMUNERAÇÃO DE APLICAÇÕES DO FUNDEB", "02", "263", "000", 1.1e6, 0, 1.22e6, "301", 0},
    };
}

// The three shares are chained, each applying to the amount the one before produced. Every share
// is at most 0.99, so paid never exceeds liquidated and liquidated never exceeds committed. A line
// with 0.99, 0.98 and 0.97 pays 0.99 × 0.98 × 0.97 ≈ 0.941 of the amount its commitment share
// applies to.
QList<Expense> Despesas()
{
    // Each bank names a CONTA of Contas, but a line need not share its account's tie or group: the
    // 05/262 line pays from 102, whose group is 02.
    return {
        // FUNDEB, teaching staff (60%).
        {"02", "261", "000", "361", "3.1.90.11.00", 26e6, 1.2e6, 0.99, 0.98, 0.97, "101"},
        {"02", "261", "000", "361", "3.1.90.13.00", 5.5e6, 0.2e6, 0.99, 0.98, 0.96, "101"},
        {"02", "261", "000", "365", "3.1.90.11.00", 6e6, 0.3e6, 0.98, 0.98, 0.97, "101"},
        {"02", "261", "000", "365", "3.1.90.13.00", 1.3e6, 0, 0.98, 0.97, 0.96, "101"},
        {"02", "261", "000", "361", "3.1.90.01.00", 0.5e6, 0, 0.97, 0.97, 0.97, "101"},
        {"02", "261", "000", "361", "3.1.90.03.00", 0.2e6, 0, 0.97, 0.97, 0.97, "101"},
        {"02", "261", "000", "361", "3.1.90.91.00", 0.1e6, 0, 0.9, 0.9, 0.9, "101"},
        {"02", "264", "000", "361", "3.1.90.01.00", 0.12e6, 0, 0.95, 0.95, 0.95, "101"},
        // FUNDEB, other expenses (40%).
        {"02", "262", "000", "361", "3.3.90.30.00", 6e6, 0.4e6, 0.95, 0.9, 0.92, "102"},
        {"02", "262", "000", "361", "3.3.90.39.00", 9e6, 0.5e6, 0.96, 0.92, 0.9, "102"},
        {"02", "262", "000", "365", "3.3.90.39.00", 4e6, 0, 0.95, 0.93, 0.9, "102"},
        {"02", "262", "000", "361", "4.4.90.52.00", 3e6, 0, 0.9, 0.8, 0.85, "102"},
        {"02", "262", "000", "361", "3.1.90.01.00", 0.3e6, 0, 0.97, 0.97, 0.97, "102"},
        {"02", "262", "000", "361", "3.1.90.03.00", 0.15e6, 0, 0.97, 0.97, 0.97, "102"},
        {"05", "262", "000", "361", "3.3.90.39.00", 0.8e6, 0, 0.95, 0.9, 0.9, "102"},
        {"02", "265", "000", "361", "3.1.90.03.00", 0.08e6, 0, 0.95, 0.95, 0.95, "102"},
        {"02", "260", "000", "366", "3.3.90.30.00", 0.3e6, 0, 0.92, 0.9, 0.9, "102"},
        {"02", "263", "000", "361", "3.3.90.30.00", 0.9e6, 0, 0.9, 0.9, 0.9, "301"},
        // Own resources.
        {"01", "220", "000", "361", "3.1.90.11.00", 20e6, 1e6, 0.99, 0.98, 0.97, "105"},
        {"01", "220", "000", "361", "3.3.90.39.00", 5e6, 0.3e6, 0.95, 0.92, 0.9, "105"},
        {"01", "220", "000", "366", "3.1.90.11.00", 0.7e6, 0, 0.98, 0.98, 0.97, "105"},
        {"01", "210", "000", "365", "3.1.90.11.00", 12e6, 0.5e6, 0.99, 0.98, 0.97, "105"},
        {"01", "210", "000", "365", "3.3.90.30.00", 2.2e6, 0, 0.95, 0.9, 0.9, "105"},
        {"01", "200", "000", "122", "3.1.90.11.00", 2.5e6, 0, 0.99, 0.98, 0.97, "105"},
        {"01", "200", "000", "361", "4.4.90.51.00", 3e6, 0.8e6, 0.85, 0.7, 0.85, "105"},
        {"01", "200", "000", "368", "3.3.90.39.00", 0.4e6, 0, 0.95, 0.9, 0.9, "105"},
        {"01", "200", "000", "306", "3.3.90.30.00", 1.2e6, 0, 0.95, 0.93, 0.9, "105"},
        {"01", "200", "000", "181", "3.3.90.39.00", 0.05e6, 0, 0.9, 0.9, 0.9, "105"},
        {"01", "240", "000", "367", "3.3.90.39.00", 0.9e6, 0, 0.95, 0.9, 0.9, "105"},
        {"01", "241", "000", "367", "3.3.90.30.00", 0.12e6, 0, 0.9, 0.9, 0.9, "105"},
        {"03", "240", "000", "367", "3.3.90.39.00", 0.3e6, 0, 0.9, 0.9, 0.9, "105"},
        {"01", "211", "000", "365", "3.3.90.30.00", 0.25e6, 0, 0.9, 0.9, 0.9, "401"},
        {"01", "221", "000", "361", "3.3.90.30.00", 0.5e6, 0, 0.9, 0.9, 0.9, "401"},
        // Tied resources.
        {"05", "220", "005", "361", "3.3.90.39.00", 3.8e6, 0.2e6, 0.96, 0.93, 0.92, "103"},
        {"05", "220", "005", "361", "4.4.90.52.00", 1.2e6, 0, 0.9, 0.8, 0.9, "103"},
        {"05", "220", "006", "361", "3.3.90.39.00", 0.7e6, 0, 0.95, 0.9, 0.9, "103"},
        {"05", "210", "002", "306", "3.3.90.30.00", 2.6e6, 0.1e6, 0.97, 0.95, 0.93, "104"},
        {"02", "240", "003", "361", "3.3.90.39.00", 2e6, 0.2e6, 0.96, 0.93, 0.92, "106"},
        {"02", "240", "008", "361", "4.4.90.52.00", 0.5e6, 0, 0.9, 0.8, 0.9, "106"},
        {"05", "230", "004", "361", "4.4.90.51.00", 3.5e6, 0, 0.8, 0.6, 0.85, "107"},
        {"05", "230", "007", "361", "4.4.90.51.00", 0.9e6, 0, 0.85, 0.7, 0.85, "107"},
        // FUNDEF balance of previous years.
        {"02", "251", "000", "361", "3.1.90.11.00", 0.35e6, 0, 0.95, 0.95, 0.95, "108"},
        {"02", "252", "000", "361", "3.3.90.30.00", 0.2e6, 0, 0.9, 0.9, 0.9, "108"},
        {"02", "253", "000", "361", "3.3.90.30.00", 0.06e6, 0, 0.9, 0.9, 0.9, "108"},
        {"02", "251", "000", "361", "3.1.90.01.00", 0.04e6, 0, 0.95, 0.95, 0.95, "108"},
        {"02", "252", "000", "361", "3.1.90.03.00", 0.03e6, 0, 0.95, 0.95, 0.95, "108"},
    };
}

// Accounts keyed by CONTA, whose first digit follows its BALCO: 1xx sit on 111120000, 201 on
// 111130700, 301 on 111130800 and 401 on 111130900. Several accounts share one BANCO and AGENCIA,
// so only CONTA tells them apart.
QList<BankAccount> Contas()
{
    return {
        {"101", "111120000", "001", "0123-4", "FUNDEB 60% MAGISTÉRIO", "02", "261", "000", 2.5e6},
        {"102", "111120000", "001", "0123-4", "FUNDEB 40% OUTRAS", "02", "262", "000", 1.8e6},
        {"103", "111120000", "001", "0123-4", "SALÁRIO-EDUCAÇÃO", "05", "220", "005", 0.6e6},
        {"104", "111120000", "001", "0123-4", "PNAE - MERENDA ESCOLAR", "05", "210", "002", 0.25e6},
        {"105", "111120000", "104", "0456-1", "EDUCAÇÃO - RECURSOS PRÓPRIOS", "01", "220", "000", 1.2e6},
        {"106", "111120000", "151", "0789-0", "CONVÊNIO ESTADUAL - TRANSPORTE", "02", "240", "003", 0.3e6},
        {"107", "111120000", "001", "0123-4", "CONVÊNIO FNDE - ESCOLAS", "05", "230", "004", 0.9e6},
        {"108", "111120000", "001", "0123-4", "FUNDEF - SALDO ANTERIOR", "02", "251", "000", 0.7e6},
        {"201", "111130700", "104", "0456-1", "POUPANÇA SALÁRIO-EDUCAÇÃO", "05", "220", "005", 0.4e6},
        {"301", "111130800", "001", "0123-4", "FUNDO DE APLICAÇÃO FUNDEB", "02", "263", "000", 2e6},
        {"401", "111130900", "104", "0456-1", "CDB EDUCAÇÃO - RECURSOS PRÓPRIOS", "01", "221", "000", 0.8e6},
    };
}

// Previous-year balances, all in 9x source groups, with only the 92/251 entry marked as education.
// Each used amount stays below its opening, which leaves 0.25e6, 0.05e6, 0.05e6 and 0.2e6 in list
// order.
QList<PreviousBalance> SaldosAnteriores()
{
    return {
        {"92", "251", "000", true, 0.65e6, 0.4e6},
        {"92", "220", "005", false, 0.3e6, 0.25e6},
        {"91", "220", "000", false, 0.15e6, 0.1e6},
        {"95", "230", "004", false, 0.5e6, 0.3e6},
    };
}

// Cuts the code at fixed widths of 4, 2 and 2 and appends .00, so 17220101 becomes 1722.01.01.00.
// Digits past the eighth are dropped, and a shorter code gives shorter or empty pieces between the
// dots instead of failing: 1234567 becomes 1234.56.7.00.
QString DottedRevenueCode(const QString& codre)
{
    return codre.mid(0, 4) + QLatin1Char('.') + codre.mid(4, 2) + QLatin1Char('.') + codre.mid(6, 2) +
           QStringLiteral(".00");
}

}  // namespace demo
