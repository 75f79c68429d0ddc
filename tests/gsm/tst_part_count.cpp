#include "gsm/MessageParts.h"
#include "gsm/PartCount.h"

#include <QtTest>

using corvane::gsm::PartRoute;
using corvane::gsm::PartRules;

class PartCountTest : public QObject
{
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void count_data();
    void count();
    void phoneCountIsWhatTheEncoderSplits_data();
    void phoneCountIsWhatTheEncoderSplits();
};

void PartCountTest::sizes_data()
{
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<int>("route");
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("single");
    QTest::addColumn<int>("perPart");
    QTest::newRow("phone 7-bit") << false << int(PartRoute::Phone) << 7 << 160 << 152;
    QTest::newRow("phone UCS2") << true << int(PartRoute::Phone) << 7 << 70 << 66;
    QTest::newRow("gateway 7-bit") << false << int(PartRoute::Gateway) << 6 << 160 << 153;
    QTest::newRow("gateway UCS2") << true << int(PartRoute::Gateway) << 6 << 70 << 67;
}

void PartCountTest::sizes()
{
    QFETCH(bool, unicode);
    QFETCH(int, route);
    QFETCH(int, header);
    QFETCH(int, single);
    QFETCH(int, perPart);
    const PartRules rules{unicode, PartRoute(route)};
    QCOMPARE(corvane::gsm::concatenatedHeaderOctets(rules), header);
    QCOMPARE(corvane::gsm::partSizes(rules).single, single);
    QCOMPARE(corvane::gsm::partSizes(rules).perPart, perPart);
}

void PartCountTest::count_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<int>("route");
    QTest::addColumn<int>("parts");
    const int phone = int(PartRoute::Phone);
    const int gateway = int(PartRoute::Gateway);
    const QString euro = QStringLiteral("\u20AC"); // an extension character: two septets
    const QString emoji = QStringLiteral("\U0001F600");

    QTest::newRow("empty") << QString() << false << phone << 1;
    QTest::newRow("160 fits one") << QString(160, u'a') << false << phone << 1;
    QTest::newRow("161 takes two") << QString(161, u'a') << false << phone << 2;
    QTest::newRow("304 is two full parts") << QString(304, u'a') << false << phone << 2;
    // The old 160-per-SMS figure said 2 here; three went.
    QTest::newRow("311 takes three") << QString(311, u'a') << false << phone << 3;
    QTest::newRow("1600 takes eleven") << QString(1600, u'a') << false << phone << 11;
    QTest::newRow("306 on a gateway") << QString(306, u'a') << false << gateway << 2;
    QTest::newRow("307 on a gateway") << QString(307, u'a') << false << gateway << 3;
    // 159 characters, 161 septets: no longer one SMS.
    QTest::newRow("extension past one") << QString(159, u'a') + euro << false << phone << 2;
    QTest::newRow("extension fills one") << QString(158, u'a') + euro << false << phone << 1;
    // An escape and its code never part: 151 + the euro would be 153 septets.
    QTest::newRow("extension pushed to the next part") << QString(151, u'a') + euro + QString(152, u'b') << false
                                                       << phone << 3;
    QTest::newRow("unicode 70") << QString(70, u'a') << true << phone << 1;
    QTest::newRow("unicode 71") << QString(71, u'a') << true << phone << 2;
    QTest::newRow("unicode 132") << QString(132, u'a') << true << phone << 2;
    QTest::newRow("unicode 133") << QString(133, u'a') << true << phone << 3;
    // The old figure said 23; 25 went.
    QTest::newRow("unicode 1600") << QString(1600, u'a') << true << phone << 25;
    QTest::newRow("unicode 1600 on a gateway") << QString(1600, u'a') << true << gateway << 24;
    // A pair never splits: 65 units and the pair would be 67.
    QTest::newRow("pair moves to the next part") << QString(65, u'a') + emoji + QString(65, u'b') << true << phone
                                                 << 3;
}

void PartCountTest::count()
{
    QFETCH(QString, message);
    QFETCH(bool, unicode);
    QFETCH(int, route);
    QFETCH(int, parts);
    QCOMPARE(corvane::gsm::partCount(message, PartRules{unicode, PartRoute(route)}), parts);
}

void PartCountTest::phoneCountIsWhatTheEncoderSplits_data()
{
    QTest::addColumn<bool>("unicode");
    QTest::newRow("7-bit") << false;
    QTest::newRow("UCS2") << true;
}

void PartCountTest::phoneCountIsWhatTheEncoderSplits()
{
    QFETCH(bool, unicode);
    const QString euro = QStringLiteral("\u20AC");
    for (int length = 60; length <= 1600; length += 7) {
        QString message;
        for (int i = 0; i < length; ++i)
            message += i % 11 == 0 ? euro : QString(u'a');
        const int split = int(corvane::gsm::splitIntoParts(message, unicode).size());
        // The sender's own test, with a number short enough not to matter.
        const bool one = corvane::gsm::fitsInOneMessage(message, QStringLiteral("5551234"), QString(), false, unicode);
        QCOMPARE(corvane::gsm::partCount(message, PartRules{unicode, PartRoute::Phone}), one ? 1 : split);
    }
}

QTEST_APPLESS_MAIN(PartCountTest)
#include "tst_part_count.moc"
