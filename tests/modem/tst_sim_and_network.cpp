// The SIM and registration answers, from their text: what the send job
// decides on before the first message.

#include "modem/SimAndNetwork.h"

#include <QtTest>

using corvane::Registration;
using corvane::SimState;

Q_DECLARE_METATYPE(corvane::Registration)
Q_DECLARE_METATYPE(corvane::SimState)

class SimAndNetworkTest : public QObject
{
    Q_OBJECT

private slots:
    void simState_data();
    void simState();
    void pinTries();
    void registration_data();
    void registration();
};

void SimAndNetworkTest::simState_data()
{
    QTest::addColumn<QByteArrayList>("information");
    QTest::addColumn<int>("cmeError");
    QTest::addColumn<SimState>("state");
    QTest::newRow("ready") << QByteArrayList{"+CPIN: READY"} << -1 << SimState::Ready;
    QTest::newRow("pin") << QByteArrayList{"+CPIN: SIM PIN"} << -1 << SimState::PinRequired;
    QTest::newRow("puk") << QByteArrayList{"+CPIN: SIM PUK"} << -1 << SimState::PukRequired;
    QTest::newRow("another lock") << QByteArrayList{"+CPIN: PH-SIM PIN"} << -1 << SimState::Blocked;
    QTest::newRow("no sim") << QByteArrayList() << 10 << SimState::NoSim;
    QTest::newRow("pin as an error") << QByteArrayList() << 11 << SimState::PinRequired;
    QTest::newRow("sim failure") << QByteArrayList() << 13 << SimState::Blocked;
    QTest::newRow("no answer") << QByteArrayList() << -1 << SimState::Unknown;
}

void SimAndNetworkTest::simState()
{
    QFETCH(QByteArrayList, information);
    QFETCH(int, cmeError);
    QFETCH(SimState, state);
    QCOMPARE(corvane::simStateOf(information, cmeError), state);
}

void SimAndNetworkTest::pinTries()
{
    QCOMPARE(corvane::pinTriesOf({"+CPINR: SIM PIN,2,3"}), 2);
    QCOMPARE(corvane::pinTriesOf({"+CPINR: \"SIM PIN\",0,3"}), 0);
    QCOMPARE(corvane::pinTriesOf({}), -1);
    QCOMPARE(corvane::pinTriesOf({"+CPINR: SIM PIN"}), -1);
}

void SimAndNetworkTest::registration_data()
{
    QTest::addColumn<QByteArrayList>("information");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<Registration>("registration");
    QTest::newRow("home") << QByteArrayList{"+CREG: 0,1"} << QByteArray("+CREG") << Registration::Registered;
    QTest::newRow("roaming, with a cell") << QByteArrayList{"+CREG: 2,5,\"00C3\",\"A13F\""} << QByteArray("+CREG")
                                          << Registration::Registered;
    QTest::newRow("sms only") << QByteArrayList{"+CEREG: 0,6"} << QByteArray("+CEREG") << Registration::Registered;
    QTest::newRow("searching") << QByteArrayList{"+CREG: 0,2"} << QByteArray("+CREG") << Registration::Searching;
    QTest::newRow("not searching") << QByteArrayList{"+CREG: 0,0"} << QByteArray("+CREG") << Registration::Searching;
    QTest::newRow("denied") << QByteArrayList{"+CREG: 0,3"} << QByteArray("+CREG") << Registration::Denied;
    // "+CREG: 1" alone is the phone's own report (n=1), not the answer.
    QTest::newRow("a report first") << QByteArrayList{"+CREG: 1", "+CREG: 0,2"} << QByteArray("+CREG")
                                    << Registration::Searching;
    QTest::newRow("no answer line") << QByteArrayList() << QByteArray("+CREG") << Registration::Unknown;
}

void SimAndNetworkTest::registration()
{
    QFETCH(QByteArrayList, information);
    QFETCH(QByteArray, name);
    QFETCH(Registration, registration);
    QCOMPARE(corvane::registrationOf(information, name), registration);
}

QTEST_APPLESS_MAIN(SimAndNetworkTest)
#include "tst_sim_and_network.moc"
