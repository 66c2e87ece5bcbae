/*
 * Builds a demo data folder: a new database for one fiscal year plus the KORV.INI keys that point
 * the program at it. GenerateDemoFolder checks the options and builds the JournalPlan before
 * touching any file, so a row count that is too small fails early. It then creates the database
 * under a ".new" name and runs the schema script. Inside one transaction it inserts the code
 * tables, the municipality record with its drawn logo, and the streamed journal. Only after that
 * does it rename the file over the old one and write the INI. The helpers text, key and money turn
 * JournalRow values into the statement parameters.
 */
#include "DemoGenerator.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <filesystem>
#include <stdexcept>

#include "BaseDados.h"
#include "DemoCatalog.h"
#include "DemoJournal.h"
#include "DemoSchema.h"
#include "IniFile.h"
#include "files/SaveFile.h"
#include "firebird/SqlScript.h"

namespace {

const QString kMunicipio = QStringLiteral("PREFEITURA MUNICIPAL DE VILA SERENA");

[[noreturn]] void fail(const QString& message)
{
    // toStdString encodes as UTF-8, which matches the QString::fromUtf8 that main uses when it
    // prints what().
    throw std::runtime_error(message.toStdString());
}

QVariant text(const QString& value)
{
    // An empty string becomes a default QVariant, so the statement receives Null for a code the
    // row does not carry, not an empty text.
    return value.isEmpty() ? QVariant() : QVariant(value);
}

QVariant key(int value)
{
    // Zero is the "no ficha/pkemp" marker that emitStream sets, so it becomes Null here and never
    // a key of 0.
    return value == 0 ? QVariant() : QVariant(qint64(value));
}

QString money(qint64 cents)
{
    // Whole reais, a dot, then the cents padded to two digits: 12345 gives "123.45" and 7 gives
    // "0.07".
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// The municipality's coat of arms: a shield with a book and a star.
QByteArray logoPicture()
{
    // The logo is a 120 by 140 image on white: a blue shield with a gold border, a green band, an
    // open book made of two pale quadrilaterals, and a yellow star.
    QImage image(120, 140, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    shield.moveTo(10, 10);
    shield.lineTo(110, 10);
    shield.lineTo(110, 75);
    shield.cubicTo(110, 110, 80, 125, 60, 134);
    shield.cubicTo(40, 125, 10, 110, 10, 75);
    shield.closeSubpath();
    painter.setPen(QPen(QColor(150, 120, 30), 4));
    painter.setBrush(QColor(0, 90, 140));
    painter.drawPath(shield);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 130, 70));
    painter.drawRect(QRectF(12, 62, 96, 22));
    painter.setBrush(QColor(245, 240, 220));
    painter.drawPolygon(QPolygonF({QPointF(30, 98), QPointF(58, 92), QPointF(58, 120), QPointF(30, 114)}));
    painter.drawPolygon(QPolygonF({QPointF(62, 92), QPointF(90, 98), QPointF(90, 114), QPointF(62, 120)}));
    painter.setBrush(QColor(235, 190, 40));
    QPolygonF star;
    // There are ten vertices that alternate between radius 20 and radius 8 around (60, 38). They
    // start straight up at -π/2 and step 36° each, which gives five points.
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? 8 : 20;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(60 + radius * std::cos(angle), 38 + radius * std::sin(angle));
    }
    painter.drawPolygon(star);
    // The painter is ended before the image is saved, so every drawing call has been applied to
    // the pixels.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded into an in-memory byte array through the QBuffer, not into a file.
    image.save(&buffer, "PNG");
    return png;
}

// Inserts one row per item, made by toRow, through one prepared statement.
template <typename Item, typename ToRow>
void insertAll(SqlConnection& db, const QString& sql, const QList<Item>& items, ToRow toRow)
{
    // The statement is prepared once for the whole list. An empty list prepares it and executes
    // nothing.
    SqlStatement insert = db.prepare(sql);
    for (const Item& item : items)
        insert.execute(toRow(item));
}

// This fills the lookup tables that the journal's codes refer to. It also fills DESDIS and DESPES
// from the plan, whose allocations and commitments exist only once the constructor has run
// allocateRows.
void insertCodeTables(SqlConnection& db, const demo::JournalPlan& plan)
{
    // A revenue code appears once, with the name of its first item.
    QList<demo::Revenue> codes;
    // Several catalog revenues can share a codre. Seen keeps only the first one, so RECTAB gets
    // one row per code.
    QSet<QString> seen;
    for (const demo::Revenue& revenue : demo::Receitas())
        if (!seen.contains(QLatin1String(revenue.codre))) {
            seen.insert(QLatin1String(revenue.codre));
            codes.append(revenue);
        }
    insertAll(db, QStringLiteral("insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values (?, ?, ?)"), codes,
              [](const demo::Revenue& r) -> dbx::Row {
                  const QString codre = QLatin1String(r.codre);
                  // CODRE stores the dotted form, and CODRENUMERO stores the undotted code with
                  // "00" appended.
                  return {demo::DottedRevenueCode(codre), QString::fromUtf8(r.name), codre + QStringLiteral("00")};
              });
    // This one mapper serves the three code-and-name tables that follow.
    const auto named = [](const demo::Named& n) -> dbx::Row {
        return {QLatin1String(n.code), QString::fromUtf8(n.name)};
    };
    insertAll(db, QStringLiteral("insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values (?, ?)"), demo::FonteGrupos(),
              named);
    insertAll(db, QStringLiteral("insert into TABCATEC (CATEC, NOME) values (?, ?)"), demo::Categorias(), named);
    insertAll(db, QStringLiteral("insert into TABSUBFUNCAO (SUBFUNCAO, NOME) values (?, ?)"), demo::Subfuncoes(),
              named);
    insertAll(db, QStringLiteral("insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values (?, ?, ?)"),
              demo::Vinculos(), [](const demo::TieCode& t) -> dbx::Row {
                  return {QLatin1String(t.group), QLatin1String(t.code), QString::fromUtf8(t.name)};
              });
    insertAll(db,
              QStringLiteral("insert into DESCON (CONTA, BANCO, AGENCIA, RECUR, FONGRUPO, VINGRUPO, VINCODIGO) "
                             "values (?, ?, ?, ?, ?, ?, ?)"),
              demo::Contas(), [](const demo::BankAccount& b) -> dbx::Row {
                  return {QLatin1String(b.conta),     QLatin1String(b.banco),    QLatin1String(b.agencia),
                          QString::fromUtf8(b.recur), QLatin1String(b.fongrupo), QLatin1String(b.vingrupo),
                          QLatin1String(b.vincodigo)};
              });
    insertAll(db, QStringLiteral("insert into DESDIS (FICHA, FUNCAO, SUBFUNCAO, CATEC) values (?, ?, ?, ?)"),
              plan.allocations(), [](const demo::Allocation& a) -> dbx::Row {
                  // FUNCAO is always "12", the same function that plan() gives every expense row.
                  return {qint64(a.ficha), QStringLiteral("12"), a.subfuncao, a.catec};
              });
    insertAll(db, QStringLiteral("insert into DESPES (PKEMP, CATEC, CATEC_ANT, CFPRO_ANT) values (?, ?, ?, ?)"),
              plan.commitments(), [](const demo::Commitment& c) -> dbx::Row {
                  // CATEC_ANT repeats the current CATEC. CFPRO_ANT is the "12.…" text that
                  // allocateRows built for this commitment.
                  return {qint64(c.pkemp), c.catec, c.catec, c.cfproAnt};
              });
    // There is a single company row, EMPRESA 1, named after the municipality.
    db.execute(QStringLiteral("insert into TABEMPRESA (EMPRESA, NOME, ADM) values (1, '%1', 'D')").arg(kMunicipio));
}

void insertMunicipality(SqlConnection& db, int year)
{
    SqlStatement insert = db.prepare(QStringLiteral(
        "insert into CADCLI (CGC, CLNT1, CLNT2, ENDERE, CID, UF, CEP, FONE, PRE, TES, CONTADOR, CRC, MEXER, CHAVE, "
        "COD_MUNIC, CONVERSAO_DIARIO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // These are fixed identity values of the fictitious municipality. MEXER takes the fiscal year
    // as text, and CONVERSAO_DIARIO is 10 January of the following year at 08:00.
    insert.execute({QStringLiteral("45.127.309/0001-62"), kMunicipio,
                    QString::fromUtf8("SECRETARIA MUNICIPAL DE EDUCAÇÃO"), QString::fromUtf8("PRAÇA DA MATRIZ, 100"),
                    QStringLiteral("VILA SERENA"), QStringLiteral("SP"), QStringLiteral("13870-000"),
                    QStringLiteral("(19) 3600-1000"), QString::fromUtf8("JOÃO BATISTA DE OLIVEIRA"),
                    QStringLiteral("MARIA APARECIDA SANTOS"), QString::fromUtf8("JOSÉ CARLOS PEREIRA"),
                    QStringLiteral("1SP123456/O-7"), QString::number(year), QStringLiteral("DEMO-0001"),
                    QStringLiteral("3556701"), QDateTime(QDate(year + 1, 1, 10), QTime(8, 0))});
    // The picture travels as a binary literal: the statement parameters are text.
    db.execute(QStringLiteral("insert into LOGO (LOGO, MOSTRA) values (x'%1', 'S')")
                   .arg(QString::fromLatin1(logoPicture().toHex())));
}

void insertJournal(SqlConnection& db, demo::JournalPlan& plan)
{
    // Each row goes through one prepared statement. MES is taken from the row's date, and DEBIT
    // and CREDIT are always filled, with zero written as "0.00".
    SqlStatement insert = db.prepare(QStringLiteral(
        "insert into CONDIA_TCE (BALCO, DATAE, MES, IE, UG, CONTA, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, CDFUNCAO, "
        "CDSUBFUNCAO, CDCATEC, FICHA_DES, PKEMP, DEBIT, CREDI) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?)"));
    // Rows arrive one at a time from generate, which holds at most one month's rows at once, so
    // large journals are never built whole in memory.
    plan.generate([&](const demo::JournalRow& row) {
        insert.execute({row.balco, row.date, qint64(row.date.month()), qint64(row.ie), qint64(row.ug), text(row.conta),
                        text(row.codre), text(row.fongrupo), text(row.vingrupo), text(row.vincodigo), text(row.funcao),
                        text(row.subfuncao), text(row.catec), key(row.ficha), key(row.pkemp), money(row.debit),
                        money(row.credit)});
    });
}

// Sets the keys the demo owns; every other key and line of an existing
// KORV.INI (the statement 2 choice of the parameters window, comments) stays.
void writeIni(const QString& folder, int year)
{
    // The folder already ends in '/' (folderOf), so the name can be appended directly.
    IniFile ini(folder + QStringLiteral("KORV.INI"));
    const QString korv = QStringLiteral("KORV");
    ini.writeString(korv, QStringLiteral("ano"), QString::number(year));
    // An empty Servidor is what makes the INI local-mode.
    ini.writeString(korv, QStringLiteral("Servidor"), QString());
    // The database path is stored with the platform's separators.
    ini.writeString(korv, QStringLiteral("Caminho_Base_Dados"), QDir::toNativeSeparators(folder));
    ini.writeString(korv, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"));
}

QString folderOf(const DemoOptions& options)
{
    // A relative folder is resolved against the working directory, and a trailing '/' is added so
    // that file names can be appended.
    QString folder = QDir(options.folder).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

}  // namespace

QString DemoDatabaseFile(const DemoOptions& options)
{
    const QString year = QString::number(options.year);
    // For year Y this gives <folder>ARQY/KORVY.FDB, the same path that GenerateDemoFolder builds
    // and renames into.
    return folderOf(options) + QStringLiteral("ARQ") + year + QStringLiteral("/KORV") + year + QStringLiteral(".FDB");
}

void GenerateDemoFolder(const DemoOptions& options)
{
    // Without this check an empty folder would resolve to the working directory.
    if (options.folder.isEmpty())
        fail(QStringLiteral("No demo folder given"));
    // A year KORV.INI may name, so that the program opens the folder written.
    if (options.year < kFirstFiscalYear || options.year > kLastFiscalYear)
        fail(QStringLiteral("The fiscal year %1 is out of range (%2 to %3)")
                 .arg(QString::number(options.year), QString::number(kFirstFiscalYear),
                      QString::number(kLastFiscalYear)));
    // The plan is built first: if journalRows is below MinimumRows it throws here, before any
    // folder or file is created.
    demo::JournalPlan plan(options.year, options.journalRows, options.seed);

    const QString folder = folderOf(options);
    const QString database = DemoDatabaseFile(options);
    // This creates ARQ<year> and any missing parents. CreateFolderPath reports a failure as text
    // and returns empty on success.
    if (const QString failure = CreateFolderPath(QFileInfo(database).absolutePath()); !failure.isEmpty())
        fail(QStringLiteral("Cannot create the folder %1: %2").arg(QFileInfo(database).absolutePath(), failure));

    // Built beside the old database and moved over it when complete.
    const QString building = database + QStringLiteral(".new");
    // A ".new" file left by an interrupted run would stop createDatabase, so it is removed first.
    QFile::remove(building);
    {
        // The block scope destroys the connection before the rename, so the file is no longer held
        // open when it is moved.
        SqlConnection db;
        ConfiguraConexaoPara(db, {building});
        try {
            db.createDatabase();
            RunSqlScript(db, DemoSchemaText());
            // All the inserts share one transaction. It is committed only after the last journal
            // row.
            SqlTransaction transaction(db);
            insertCodeTables(db, plan);
            insertMunicipality(db, options.year);
            insertJournal(db, plan);
            transaction.commit();
        } catch (...) {
            // The connection is closed before the partial file is removed. The original exception
            // is then rethrown unchanged.
            db.close();
            QFile::remove(building);
            throw;
        }
    }
    std::error_code error;
    // The error_code overload of rename does not throw, and it replaces an existing database file
    // of the same name.
    std::filesystem::rename(building.toStdString(), database.toStdString(), error);
    if (error)
        fail(QStringLiteral("Cannot replace %1: %2").arg(database, QString::fromStdString(error.message())));
    // The INI is written last, so it names the new year only once that year's database is in
    // place.
    writeIni(folder, options.year);
}
