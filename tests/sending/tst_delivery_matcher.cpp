// Delivery reports put with the parts they are for, and what they make of a
// row: one and three parts, every category, the reference wrapping at 256,
// other forms of the number, and reports that match nothing.

#include "sending/DeliveryMatcher.h"

#include <QtTest>

using namespace corvane;

namespace {

SentPart part(int row, int reference, const QString &recipient, int part = 1, int parts = 1)
{
    return SentPart{row, part, parts, reference, recipient};
}

gsm::StatusReport report(int reference, const QString &recipient, int status, int minute = 33)
{
    gsm::StatusReport r;
    r.messageReference = reference;
    r.recipient = recipient;
    r.status = status;
    r.submitted = QDateTime(QDate(2026, 12, 18), QTime(14, 30), QTimeZone(3600));
    r.discharged = QDateTime(QDate(2026, 12, 18), QTime(14, minute), QTimeZone(3600));
    return r;
}

const QString kAlice = QStringLiteral("+447911123456");
const QString kBob = QStringLiteral("+447922654321");
const QRegularExpression kLeftOut(QStringLiteral("delivery report .* matches no message"));

} // namespace

class TestDeliveryMatcher : public QObject
{
    Q_OBJECT

private slots:
    void threePartMessage_data();
    void threePartMessage();
    void stillTryingKeepsTheRowWaiting();
    void referenceWrapsAt256();
    void recipientTellsWrappedReferencesApart();
    void numberFormsMatch_data();
    void numberFormsMatch();
    void unmatchedReportsAreKeptOut();
    void repeatedReportChangesNothing();
    void partWithoutReferenceIsNotAwaited();
};

void TestDeliveryMatcher::threePartMessage_data()
{
    QTest::addColumn<QList<int>>("statuses"); // of parts 1, 2, 3; -1: no report
    QTest::addColumn<Outcome>("delivery");
    QTest::addColumn<QString>("answer");
    QTest::newRow("all delivered") << QList<int>{0, 0, 0} << Outcome::Delivered << QString();
    QTest::newRow("one still to come") << QList<int>{0, -1, 0} << Outcome::AwaitingReport << QString();
    QTest::newRow("one forwarded, unconfirmed") << QList<int>{0, 0x01, 0} << Outcome::DeliveryCompleted << QString();
    QTest::newRow("one replaced") << QList<int>{0x02, 0, 0} << Outcome::DeliveryCompleted << QString();
    QTest::newRow("one expired") << QList<int>{0, 0x46, -1} << Outcome::NotDelivered
                                 << QStringLiteral("validity period expired (0x46)");
    QTest::newRow("one given up") << QList<int>{0, 0, 0x62} << Outcome::NotDelivered
                                  << QStringLiteral("no response from the recipient (0x62)");
}

void TestDeliveryMatcher::threePartMessage()
{
    QFETCH(QList<int>, statuses);
    QFETCH(Outcome, delivery);
    DeliveryMatcher matcher;
    matcher.addPart(part(0, 7, kBob));
    for (int p = 1; p <= 3; ++p)
        matcher.addPart(part(1, 7 + p, kAlice, p, 3));
    QCOMPARE(matcher.rowDelivery(1).delivery, Outcome::AwaitingReport);
    for (int p = 0; p < 3; ++p) {
        if (statuses.at(p) >= 0)
            QCOMPARE(matcher.addReport(report(8 + p, kAlice, statuses.at(p), 40 - p)), 1);
    }
    const RowDelivery row = matcher.rowDelivery(1);
    QCOMPARE(row.delivery, delivery);
    QTEST(row.answer, "answer");
    if (delivery == Outcome::Delivered || delivery == Outcome::DeliveryCompleted)
        QCOMPARE(row.time, QDateTime(QDate(2026, 12, 18), QTime(14, 40), QTimeZone(3600))); // the last part's
    QCOMPARE(matcher.rowDelivery(0).delivery, Outcome::AwaitingReport);
    QCOMPARE(matcher.rowDelivery(2).delivery, Outcome::None);
    QCOMPARE(matcher.unmatchedReports(), 0);
}

void TestDeliveryMatcher::stillTryingKeepsTheRowWaiting()
{
    DeliveryMatcher matcher;
    matcher.addPart(part(0, 200, kAlice));
    QCOMPARE(matcher.addReport(report(200, kAlice, 0x21)), 0);
    QCOMPARE(matcher.rowDelivery(0).delivery, Outcome::AwaitingReport);
    QCOMPARE(matcher.rowDelivery(0).answer, QStringLiteral("the recipient is busy (0x21)"));
    QVERIFY(!matcher.everyPartFinal());
    // The final report of the same submission follows.
    QCOMPARE(matcher.addReport(report(200, kAlice, 0x00, 50)), 0);
    QCOMPARE(matcher.rowDelivery(0).delivery, Outcome::Delivered);
    QCOMPARE(matcher.rowDelivery(0).time.time(), QTime(14, 50));
    QVERIFY(matcher.everyPartFinal());
}

// 257 messages to one number: the first and the last carry reference 0.
// The newest waiting one takes the first report, the older the next.
void TestDeliveryMatcher::referenceWrapsAt256()
{
    DeliveryMatcher matcher;
    for (int row = 0; row <= 256; ++row)
        matcher.addPart(part(row, row % 256, kAlice));
    QCOMPARE(matcher.addReport(report(0, kAlice, 0x00)), 256);
    QCOMPARE(matcher.addReport(report(0, kAlice, 0x46)), 0);
    QCOMPARE(matcher.rowDelivery(256).delivery, Outcome::Delivered);
    QCOMPARE(matcher.rowDelivery(0).delivery, Outcome::NotDelivered);
    QCOMPARE(matcher.addReport(report(255, kAlice, 0x00)), 255);
    QCOMPARE(matcher.rowDelivery(1).delivery, Outcome::AwaitingReport);
}

// After the wrap, rows to other numbers share references; the number tells them apart.
void TestDeliveryMatcher::recipientTellsWrappedReferencesApart()
{
    DeliveryMatcher matcher;
    const auto number = [](int row) { return QStringLiteral("+4479%1").arg(10000000 + row); };
    for (int row = 0; row < 600; ++row)
        matcher.addPart(part(row, row % 256, number(row)));
    QCOMPARE(matcher.addReport(report(10, number(10), 0)), 10);
    QCOMPARE(matcher.addReport(report(10, number(522), 0)), 522);
    QCOMPARE(matcher.addReport(report(10, number(266), 0x41)), 266);
    QCOMPARE(matcher.rowDelivery(10).delivery, Outcome::Delivered);
    QCOMPARE(matcher.rowDelivery(266).delivery, Outcome::NotDelivered);
    QCOMPARE(matcher.rowDelivery(522).delivery, Outcome::Delivered);
}

void TestDeliveryMatcher::numberFormsMatch_data()
{
    QTest::addColumn<QString>("sentTo");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<bool>("same");
    QTest::newRow("identical") << kAlice << kAlice << true;
    QTest::newRow("00 for +") << QStringLiteral("00447911123456") << kAlice << true;
    QTest::newRow("national, trunk 0") << QStringLiteral("07911123456") << kAlice << true;
    QTest::newRow("national, no trunk") << QStringLiteral("639337937") << QStringLiteral("+34639337937") << true;
    QTest::newRow("short number") << QStringLiteral("1800") << QStringLiteral("1800") << true;
    QTest::newRow("other short number") << QStringLiteral("1800") << QStringLiteral("91800") << false;
    QTest::newRow("other subscriber, same tail") << QStringLiteral("+447911123456") << QStringLiteral("+447922123456")
                                                 << false;
}

void TestDeliveryMatcher::numberFormsMatch()
{
    QFETCH(QString, sentTo);
    QFETCH(QString, reported);
    QFETCH(bool, same);
    QCOMPARE(sameRecipient(sentTo, reported), same);
    DeliveryMatcher matcher;
    matcher.addPart(part(0, 1, sentTo));
    if (!same)
        QTest::ignoreMessage(QtWarningMsg, kLeftOut);
    QCOMPARE(matcher.addReport(report(1, reported, 0)), same ? 0 : -1);
}

void TestDeliveryMatcher::unmatchedReportsAreKeptOut()
{
    DeliveryMatcher matcher;
    matcher.addPart(part(0, 5, kAlice));
    matcher.addPart(part(1, 6, kBob));
    for (int i = 0; i < 3; ++i) // each is logged
        QTest::ignoreMessage(QtWarningMsg, kLeftOut);
    QCOMPARE(matcher.addReport(report(6, kAlice, 0x46)), -1); // Alice's message had 5
    QCOMPARE(matcher.addReport(report(99, kBob, 0x00)), -1);  // no such reference
    gsm::StatusReport ofCommand = report(5, kAlice, 0x00);
    ofCommand.ofCommand = true;
    QCOMPARE(matcher.addReport(ofCommand), -1);
    QCOMPARE(matcher.unmatchedReports(), 3);
    QCOMPARE(matcher.rowDelivery(0).delivery, Outcome::AwaitingReport);
    QCOMPARE(matcher.rowDelivery(1).delivery, Outcome::AwaitingReport);
}

void TestDeliveryMatcher::repeatedReportChangesNothing()
{
    DeliveryMatcher matcher;
    matcher.addPart(part(0, 5, kAlice));
    QCOMPARE(matcher.addReport(report(5, kAlice, 0x00, 34)), 0);
    QCOMPARE(matcher.addReport(report(5, kAlice, 0x00, 59)), 0);
    QCOMPARE(matcher.rowDelivery(0).time.time(), QTime(14, 34));
    QCOMPARE(matcher.unmatchedReports(), 0);
}

void TestDeliveryMatcher::partWithoutReferenceIsNotAwaited()
{
    DeliveryMatcher matcher;
    matcher.addPart(part(0, -1, kAlice));
    matcher.addPart(part(1, 3, kBob));
    QVERIFY(!matcher.everyPartFinal());
    matcher.addReport(report(3, kBob, 0));
    QVERIFY(matcher.everyPartFinal());
    QCOMPARE(matcher.rowDelivery(0).delivery, Outcome::AwaitingReport);
}

QTEST_APPLESS_MAIN(TestDeliveryMatcher)
#include "tst_delivery_matcher.moc"
