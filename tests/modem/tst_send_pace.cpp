// The pace of submissions against the virtual phone: each part waits for the
// pace, and the pace counts from when the previous submission began, so a
// phone slower than the pace adds no wait of its own.

#include "ModemFixture.h"

#include <QElapsedTimer>
#include <QtTest>

using corvane::VirtualPhoneProfile;
using modemtest::ModemOnPhone;

namespace {

const QString kNumber = QStringLiteral("+447700900001");
constexpr int kPaceMs = 300;

} // namespace

class TestSendPace : public QObject
{
    Q_OBJECT

private slots:
    void partsAreSpacedByThePace_data();
    void partsAreSpacedByThePace();
    void paceCountsFromTheStartOfTheLastSubmission_data();
    void paceCountsFromTheStartOfTheLastSubmission();
};

void TestSendPace::partsAreSpacedByThePace_data()
{
    QTest::addColumn<bool>("pdu");
    QTest::newRow("PDU mode") << true;
    QTest::newRow("text mode") << false;
}

void TestSendPace::partsAreSpacedByThePace()
{
    QFETCH(bool, pdu);
    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    QVERIFY(pdu ? fixture.modem.Prepare_Modem_For_PDU_SMS(0) : fixture.modem.Prepare_Modem_For_Text_SMS(0));
    fixture.modem.setSendPace(kPaceMs);
    const QString threeParts(400, QLatin1Char('p'));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(pdu ? fixture.modem.Send_PDU_SMS(0, kNumber, threeParts, QString(), false, false)
                : fixture.modem.Send_Text_SMS(0, kNumber, threeParts, QString(), false, false));
    QCOMPARE(fixture.phone->submissions().size(), 3);
    // The first part goes at once; the second and third each wait for the pace.
    QVERIFY2(clock.elapsed() >= 2 * kPaceMs, qPrintable(QString::number(clock.elapsed())));
    // The next message too, whether or not the wait may be stopped.
    clock.restart();
    QVERIFY(fixture.modem.waitForSendPace(true));
    QVERIFY2(clock.elapsed() >= kPaceMs / 2, qPrintable(QString::number(clock.elapsed())));
}

void TestSendPace::paceCountsFromTheStartOfTheLastSubmission_data()
{
    QTest::addColumn<bool>("stoppable");
    QTest::newRow("between the parts of a message") << false;
    QTest::newRow("before the next message") << true;
}

void TestSendPace::paceCountsFromTheStartOfTheLastSubmission()
{
    QFETCH(bool, stoppable);
    VirtualPhoneProfile slow;
    slow.submissionLatencyMs = kPaceMs + 300;
    ModemOnPhone fixture(slow);
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_PDU_SMS(0));
    fixture.modem.setSendPace(kPaceMs);
    QVERIFY(fixture.modem.Send_PDU_SMS(0, kNumber, QStringLiteral("one part"), QString(), false, false));
    // The phone took longer to answer than the pace: the next submission may go at once.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(fixture.modem.waitForSendPace(stoppable));
    QVERIFY2(clock.elapsed() < kPaceMs / 2, qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(TestSendPace)
#include "tst_send_pace.moc"
