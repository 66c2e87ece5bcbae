/*
 * Turns the catalog's yearly figures into a year of balanced journal rows. plan() builds streams,
 * each a pattern row with one or two legs, a yearly total in cents and a weight. allocateRows
 * divides the requested row count among the streams as events and derives the commitments.
 * generate writes the opening streams on 1 January, then each month's share of every other stream
 * through emitStream, sorted by date. Every leg of an event carries the same value. Each stream's
 * monthly amounts add up exactly to its total. The seeded mt19937 makes the same year, rows and
 * seed give the same rows.
 */
#include "DemoJournal.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "DemoCatalog.h"

namespace demo {

namespace {
// Share of each month in a year's movement; December carries the
// thirteenth salary and the closing of the year.
constexpr double kMonthProfile[12] = {0.95, 0.9, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.1, 1.55};
constexpr int kMovementIe[4] = {4, 10, 20, 31};  // entry types of the year's movement (never 35 or 36)

// Accounts the statements never read, for the second leg of an entry.
const char* const kRevenueToCollect = "191110000";
const char* const kCreditAvailable = "292110000";
const char* const kRevenueVariation = "412000000";
const char* const kExpenseVariation = "331000000";
const char* const kPreviousYearsControl = "293290000";
const char* const kTreasuryAccount = "900";  // the treasury's own bank account, not an education one

// Rounds to the nearest cent, so 12.3456 reais gives 1235.
qint64 cents(double reais)
{
    return static_cast<qint64>(std::llround(reais * 100.0));
}

double rowWeight(double reais)
{
    // The row share grows with the square root of the amount in millions, with a floor of 0.3. For
    // example, 4,000,000 reais gives 2, and 10,000 reais gives 0.1, which is raised to 0.3.
    return std::max(0.3, std::sqrt(reais / 1e6));
}
}  // namespace

// A stream is one kind of recurring entry. Its legs are the rows written per event, all with the
// same value on their debit or credit side.
struct JournalPlan::Stream {
    struct Leg {
        QString balco;
        bool debit;
        QString conta;  // this leg's bank account, when it differs from the pattern's
    };
    QList<Leg> legs;
    JournalRow pattern;       // what every row of the stream carries
    qint64 total = 0;         // cents over the year
    bool opening = false;     // one entry on 1 January (entry type 1)
    double weight = 0;        // share of the journal's rows
    bool classified = false;  // an expense whose codes also come from its allocation and commitments
    // This is also the expense's pkemp block (1000, 2000, …), and allocateRows uses it as the key
    // that groups an expense's three streams.
    int firstCommitment = 0;  // its commitments, when classified
    int commitmentCount = 0;
    // The number of events in the year. An opening stream has 1; every other stream has at least
    // 12, one a month.
    qint64 events = 0;
};

// plan() must run before allocateRows, because the allocation reads the streams and their weights.
JournalPlan::JournalPlan(int year, qint64 rows, quint32 seed) : year_(year), random_(seed)
{
    plan();
    allocateRows(rows);
}

JournalPlan::~JournalPlan() = default;

qint64 JournalPlan::MinimumRows()
{
    // A rows value of -1 makes allocateRows return at once, so only the stream list is built. The
    // year does not change the count.
    return JournalPlan(2000, -1, 1).neededRows();
}

qint64 JournalPlan::neededRows() const
{
    qint64 rows = 0;
    // For example, a two-leg opening stream counts 2, and a two-leg monthly stream counts 24.
    for (const auto& stream : streams_)
        rows += (stream->opening ? 1 : 12) * stream->legs.size();
    return rows;
}

void JournalPlan::plan()
{
    const auto add = [this](QList<Stream::Leg> legs, const JournalRow& pattern, double reais, bool opening,
                            double weight) {
        // The Stream lives on the heap, so the raw pointer returned stays valid when later
        // emplace_backs reallocate the vector.
        auto& stream = streams_.emplace_back(std::make_unique<Stream>());
        stream->legs = std::move(legs);
        stream->pattern = pattern;
        stream->total = cents(reais);
        stream->opening = opening;
        stream->weight = weight;
        return stream.get();
    };
    // The result is a row carrying only the source group and the tie codes. Callers then add the
    // rest.
    const auto tied = [](const char* fongrupo, const char* vingrupo, const char* vincodigo) {
        JournalRow row;
        row.fongrupo = QLatin1String(fongrupo);
        row.vingrupo = QLatin1String(vingrupo);
        row.vincodigo = QLatin1String(vincodigo);
        return row;
    };

    QMap<QString, BankAccount> banks;
    for (const BankAccount& bank : Contas())
        banks.insert(QLatin1String(bank.conta), bank);
    // These totals feed the bank loop below, which sizes transfers and opening balances from them.
    QMap<QString, double> receipts;  // per bank account
    QMap<QString, double> payments;

    for (const Revenue& revenue : Receitas()) {
        JournalRow row = tied(revenue.fongrupo, revenue.vingrupo, revenue.vincodigo);
        row.codre = QLatin1String(revenue.codre);
        // The forecast is opened on 1 January against kRevenueToCollect. Its weight of 0 does not
        // matter, because opening streams take no extra rows.
        add({{"291110000", false, {}}, {kRevenueToCollect, true, {}}}, row, revenue.forecast, true, 0);
        if (revenue.addition > 0)
            add({{"291120000", false, {}}, {kRevenueToCollect, true, {}}}, row, revenue.addition, false, 0.05);
        add({{"191140000", true, {}}, {kRevenueToCollect, false, {}}}, row, revenue.collected, false,
            rowWeight(revenue.collected));
        if (revenue.deductionShare > 0) {
            // The share retained for FUNDEB, forecast and realised.
            add({{"291130000", true, {}}, {kRevenueToCollect, false, {}}}, row,
                (revenue.forecast + revenue.addition) * revenue.deductionShare, true, 0);
            add({{"191150000", false, {}}, {kRevenueToCollect, true, {}}}, row,
                revenue.collected * revenue.deductionShare, false, 0.5 * rowWeight(revenue.collected));
        }
        if (revenue.bank) {
            const BankAccount& bank = banks[QLatin1String(revenue.bank)];
            JournalRow deposit = row;
            deposit.conta = QLatin1String(bank.conta);
            // The collection is deposited in its bank's balco account, and the row's conta names
            // that bank account.
            add({{bank.balco, true, {}}, {kRevenueVariation, false, {}}}, deposit, revenue.collected, false,
                rowWeight(revenue.collected));
            receipts[deposit.conta] += revenue.collected;
        }
    }

    int index = 0;
    for (const Expense& expense : Despesas()) {
        // Expense i gets ficha 100+i and the pkemp block 1000·(i+1): the fourth expense has ficha
        // 103 and pkemps from 4000. allocateRows finds the allocation again as key/1000-1, so this
        // numbering and the order of allocations_ must stay in step.
        const int ficha = 100 + index;
        const int firstPkemp = 1000 * (index + 1);
        ++index;
        JournalRow row = tied(expense.fongrupo, expense.vingrupo, expense.vincodigo);
        row.funcao = QStringLiteral("12");
        row.subfuncao = QLatin1String(expense.subfuncao);
        row.catec = QLatin1String(expense.catec);
        row.ficha = ficha;
        allocations_.append({ficha, row.subfuncao, row.catec});

        // The appropriation is recorded by allocation only.
        JournalRow budget = row;
        budget.funcao.clear();
        budget.subfuncao.clear();
        budget.catec.clear();
        add({{"192110000", true, {}}, {kCreditAvailable, false, {}}}, budget, expense.appropriation, true, 0);
        if (expense.supplement > 0)
            add({{"192120100", true, {}}, {kCreditAvailable, false, {}}}, budget, expense.supplement, false, 0.05);

        // Each stage is a fraction of the one before. For example, 1,000,000 plus 100,000 at 0.9
        // each gives 990,000 committed, 891,000 liquidated and 801,900 paid.
        const double updated = expense.appropriation + expense.supplement;
        const double committed = updated * expense.committed;
        const double liquidated = committed * expense.liquidated;
        const double paid = liquidated * expense.paid;
        const BankAccount& bank = banks[QLatin1String(expense.bank)];
        JournalRow payment = row;
        payment.conta = QLatin1String(bank.conta);
        // The three streams are commitment, liquidation (moving the amount from 292130100 to
        // 292130200), and payment out of the bank's balco. Payment gets 1.5 times the row weight.
        const QList<Stream*> execution = {
            add({{"292130100", false, {}}, {kCreditAvailable, true, {}}}, row, committed, false, rowWeight(committed)),
            add({{"292130200", false, {}}, {"292130100", true, {}}}, row, liquidated, false, rowWeight(liquidated)),
            add({{"193130102", true, {}}, {bank.balco, false, {}}}, payment, paid, false, 1.5 * rowWeight(paid)),
        };
        // Marking all three with the same firstPkemp gives them one shared commitment count in
        // allocateRows.
        for (Stream* stream : execution) {
            stream->classified = true;
            stream->firstCommitment = firstPkemp;
        }
        payments[payment.conta] += paid;
    }

    for (const BankAccount& bank : Contas()) {
        const QString conta = QLatin1String(bank.conta);
        JournalRow row = tied(bank.fongrupo, bank.vingrupo, bank.vincodigo);
        row.conta = conta;
        // Own resources come from the treasury as they are spent.
        double transfers = 0;
        if (row.fongrupo == QLatin1String("01"))
            transfers = std::max(0.0, payments[conta] * 1.02 - receipts[conta]);
        if (transfers > 0) {
            JournalRow transfer = tied("01", "110", "000");
            transfer.conta = conta;
            // The second leg books against the treasury's account 900 instead of the receiving
            // bank's conta.
            add({{bank.balco, true, {}}, {"111120000", false, QLatin1String(kTreasuryAccount)}}, transfer, transfers,
                false, rowWeight(transfers));
        }
        // Enough money at the start of the year for every month's payments.
        const double needed = payments[conta] - receipts[conta] - transfers + 0.05 * payments[conta];
        add({{bank.balco, true, {}}}, row, std::max(bank.opening, needed), true, 0);
    }

    for (const PreviousBalance& balance : SaldosAnteriores()) {
        JournalRow row = tied(balance.fongrupo, balance.vingrupo, balance.vincodigo);
        if (balance.education)
            row.funcao = QStringLiteral("12");
        // A previous balance opens in full on 1 January, and the used part is released over the
        // year against kPreviousYearsControl.
        add({{"193290100", true, {}}}, row, balance.opening, true, 0);
        add({{"193290100", false, {}}, {kPreviousYearsControl, true, {}}}, row, balance.used, false, 0.1);
    }

    // Cash: a small float. Its receipts, a single-leg stream, come last and
    // take the rows the plan leaves over.
    JournalRow cash = tied("01", "200", "000");
    cash.conta = QStringLiteral("001");
    add({{"111110000", true, {}}}, cash, 5000, true, 0);
    add({{"111110000", false, {}}, {kExpenseVariation, true, {}}}, cash, 58000, false, 0.2);
    // This must stay the last stream, and it must stay single-leg: allocateRows adds the leftover
    // rows to streams_.back() as events, one row each.
    add({{"111110000", true, {}}}, cash, 60000, false, 0.2);
}

void JournalPlan::allocateRows(qint64 rows)
{
    if (rows < 0)
        return;  // planning only (MinimumRows)
    // When rows is below this minimum, the constructor throws and no journal is generated.
    const qint64 minimum = neededRows();
    if (rows < minimum)
        throw std::runtime_error(QStringLiteral("The demo journal needs at least %1 rows (%2 asked)")
                                     .arg(QString::number(minimum), QString::number(rows))
                                     .toStdString());
    // Only monthly streams share the extra rows, so the weights are summed only over them.
    double weights = 0;
    for (const auto& stream : streams_)
        if (!stream->opening)
            weights += stream->weight;
    const qint64 extra = rows - minimum;
    qint64 used = 0;
    for (const auto& stream : streams_) {
        // The extra rows are shared by weight and then divided by the number of legs, because each
        // event writes one row per leg. For example, extra 10,000 with weight 0.2 of 20 and two
        // legs gives floor(50), so the stream has 62 events and 124 rows.
        stream->events =
            stream->opening
                ? 1
                : 12 + static_cast<qint64>(std::floor(double(extra) * stream->weight / weights / stream->legs.size()));
        used += stream->events * stream->legs.size();
    }
    // The floors can only leave rows over, never take too many, so rows − used is zero or more.
    // After this line the journal has exactly the rows asked for.
    streams_.back()->events += rows - used;  // a single-leg stream

    // The commitments of each classified expense.
    QMap<int, int> counts;
    // An expense gets a quarter of its busiest stream's events as commitments, clamped to between
    // 1 and 500. For example, 62 events give 15 commitments.
    for (const auto& stream : streams_)
        if (stream->classified)
            counts[stream->firstCommitment] =
                std::max<int>(counts[stream->firstCommitment], std::clamp<qint64>(stream->events / 4, 1, 500));
    for (const auto& stream : streams_)
        if (stream->classified)
            stream->commitmentCount = counts[stream->firstCommitment];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // key/1000 − 1 recovers the expense index that plan() used, and that index is the
        // allocation's position.
        const Allocation& allocation = allocations_[it.key() / 1000 - 1];
        for (int k = 0; k < it.value(); ++k)
            commitments_.append(
                {it.key() + k, allocation.catec,
                 QStringLiteral("12.%1.0012.%2.0000").arg(allocation.subfuncao, QString::number(2001 + k % 40))});
    }
}

void JournalPlan::emitStream(Stream& stream, int month, QList<JournalRow>& out)
{
    // The month's events and amount, by the profile; December takes what
    // rounding leaves.
    double before = 0;
    double through = 0;
    // before sums the profile of the months before this one, and through includes this month. The
    // whole profile sums to 12.5.
    for (int m = 1; m <= 12; ++m) {
        if (m < month)
            before += kMonthProfile[m - 1];
        if (m <= month)
            through += kMonthProfile[m - 1];
    }
    double sum = 0;
    for (double share : kMonthProfile)
        sum += share;
    const auto upTo = [&](double share, qint64 whole) { return static_cast<qint64>(std::floor(whole * share / sum)); };
    // One event in every month, the rest by the profile.
    const qint64 spread = stream.events - 12;
    // Events are numbered contiguously across months, so each event is used once and the
    // classification pattern (event % 5) runs on from month to month. For example, with 62 events
    // (spread 50), month 1 takes events 0 to 3 and month 2 takes events 4 to 8.
    const qint64 firstEvent = (month - 1) + upTo(before, spread);
    const qint64 lastEvent = month == 12 ? stream.events : month + upTo(through, spread);
    // The month's amount is the difference of two cumulative floors, so the monthly amounts add up
    // to the total. For example, a total of 1,250,000 cents gives 95,000 in January.
    const qint64 amount = (month == 12 ? stream.total : upTo(through, stream.total)) - upTo(before, stream.total);
    const qint64 count = lastEvent - firstEvent;
    // With at least 12 events the count is always at least one, so this guard does not skip a
    // month's amount.
    if (count <= 0)
        return;

    // Random shares of the amount, in whole cents.
    QList<double> shares;
    double shareSum = 0;
    for (qint64 i = 0; i < count; ++i) {
        // Each share lies between 0.5 and 1.499. The order of the draws (all shares, then a day
        // and an entry type per event) fixes the output for a seed, so reordering them changes
        // every journal.
        shares << 0.5 + double(random_() % 1000) / 1000.0;
        shareSum += shares.last();
    }
    qint64 left = amount;
    const int days = QDate(year_, month, 1).daysInMonth();
    for (qint64 i = 0; i < count; ++i) {
        // The last event takes what the floors leave, so the month's amount is exact to the cent.
        const qint64 value = i + 1 == count ? left : static_cast<qint64>(std::floor(amount * shares[i] / shareSum));
        left -= value;
        JournalRow row = stream.pattern;
        row.date = QDate(year_, month, 1 + int(random_() % days));
        row.ie = kMovementIe[random_() % 4];
        const qint64 event = firstEvent + i;
        if (stream.classified) {
            // The event cycles through the expense's commitments.
            row.pkemp = stream.firstCommitment + int(event % stream.commitmentCount);
            // Some entries carry no codes of their own: the allocation gives
            // them, or, without an allocation, the commitment.
            if (event % 5 == 1 || event % 5 == 3) {
                row.funcao.clear();
                row.subfuncao.clear();
                row.catec.clear();
            }
            if (event % 5 == 3)
                row.ficha = 0;
        }
        for (const Stream::Leg& leg : stream.legs) {
            JournalRow entry = row;
            entry.balco = leg.balco;
            if (!leg.conta.isEmpty())
                entry.conta = leg.conta;
            (leg.debit ? entry.debit : entry.credit) = value;
            out.append(entry);
        }
    }
}

void JournalPlan::generate(const std::function<void(const JournalRow&)>& write)
{
    // Opening streams are written first, each leg dated 1 January with entry type 1 and the
    // stream's full total.
    for (const auto& stream : streams_) {
        if (!stream->opening)
            continue;
        for (const Stream::Leg& leg : stream->legs) {
            JournalRow entry = stream->pattern;
            entry.date = QDate(year_, 1, 1);
            entry.ie = 1;
            entry.balco = leg.balco;
            if (!leg.conta.isEmpty())
                entry.conta = leg.conta;
            (leg.debit ? entry.debit : entry.credit) = stream->total;
            write(entry);
        }
    }
    for (int month = 1; month <= 12; ++month) {
        QList<JournalRow> rows;
        for (const auto& stream : streams_)
            if (!stream->opening)
                emitStream(*stream, month, rows);
        // stable_sort keeps the stream and leg order of rows on the same day, so an event's legs
        // stay together.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const JournalRow& a, const JournalRow& b) { return a.date < b.date; });
        for (const JournalRow& row : rows)
            write(row);
    }
}

}  // namespace demo
