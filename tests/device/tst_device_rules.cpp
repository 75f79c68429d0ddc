// Display names, the custom service-centre rule and the device table model.

#include "device/CustomSmsc.h"
#include "device/DemoPhone.h"
#include "device/DeviceNames.h"
#include "device/DeviceTableModel.h"

#include <QSignalSpy>
#include <QTest>

using corvane::DeviceTableModel;

class DeviceRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void displayName_data();
    void displayName();
    void customSmsc_data();
    void customSmsc();
    void customSmscCap();
    void modelKeepsNamedRowsOnly();
    void modelCells();
    void demoOption_data();
    void demoOption();
};

void DeviceRulesTest::displayName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
#if defined(Q_OS_MACOS)
    QTest::newRow("callout device") << "/dev/cu.Phone-1" << "Phone-1";
    QTest::newRow("prefix only") << "/dev/cu." << "";
    QTest::newRow("padded name") << "/dev/cu. Phone " << "Phone";
#else
    QTest::newRow("usb serial") << "/dev/ttyUSB0" << "ttyUSB0";
    QTest::newRow("pseudo-terminal") << "/dev/pts/3" << "pts/3";
    QTest::newRow("folder only") << "/dev/" << "";
    QTest::newRow("blank name") << "/dev/  " << "";
    // Not a fixed-length cut: the folder is only stripped where it is there.
    QTest::newRow("short path") << "/dev" << "/dev";
#endif
    QTest::newRow("outside the device folder") << "/tmp/phone" << "/tmp/phone";
}

void DeviceRulesTest::displayName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(corvane::deviceDisplayName(path), name);
}

void DeviceRulesTest::customSmsc_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plus and dashed groups") << "+44-7700-900-123" << true;
    // No digit: a service centre of "00" would make every message invalid.
    QTest::newRow("lone plus") << "+" << false;
    QTest::newRow("plus and dash") << "+-" << false;
    QTest::newRow("plus and one digit") << "+4" << true;
    QTest::newRow("20 digits") << QString(20, QLatin1Char('7')) << true;
    QTest::newRow("plus and 18 digits") << "+" + QString(18, QLatin1Char('4')) << true;
    QTest::newRow("surrounding blanks") << "  +4479  " << true;
    QTest::newRow("inner plus") << "12+34" << false;
    QTest::newRow("second plus") << "++44" << false;
    QTest::newRow("21 digits") << QString(21, QLatin1Char('7')) << false;
    // 20 characters as typed, 21 once "+" counts as "00".
    QTest::newRow("plus and 19 digits") << "+" + QString(19, QLatin1Char('4')) << false;
    QTest::newRow("letter") << "12a4" << false;
    QTest::newRow("inner space") << "4479 123" << false;
    QTest::newRow("comma") << "44,79" << false;
    QTest::newRow("dashes only") << "----" << false;
    QTest::newRow("empty") << "" << false;
}

void DeviceRulesTest::customSmsc()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QCOMPARE(corvane::isValidCustomSmsc(typed), valid);
}

void DeviceRulesTest::customSmscCap()
{
    const QString sixty = QString(30, QLatin1Char('1')) + QString(30, QLatin1Char('2'));
    QCOMPARE(corvane::cappedCustomSmsc(sixty), sixty.left(50));
    QCOMPARE(corvane::cappedCustomSmsc(QStringLiteral("+4479")), QStringLiteral("+4479"));
}

void DeviceRulesTest::modelKeepsNamedRowsOnly()
{
    DeviceTableModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    QVERIFY(model.appendDevice(QStringLiteral(" ttyUSB0 "), QStringLiteral("/dev/ttyUSB0")));
    QVERIFY(!model.appendDevice(QStringLiteral("  "), QStringLiteral("/dev/  ")));
    QVERIFY(model.appendDevice(QStringLiteral("ttyACM1"), QStringLiteral("/dev/ttyACM1")));

    QCOMPARE(inserted.count(), 2);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.at(0).COM_PORT, QStringLiteral("ttyUSB0"));
    QCOMPARE(model.at(1).PORT_DETAL, QStringLiteral("/dev/ttyACM1"));

    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.numberOfRowsInTableView(), 0);
}

void DeviceRulesTest::modelCells()
{
    DeviceTableModel model;
    model.appendDevice(QStringLiteral("pts/4"), QStringLiteral("/dev/pts/4"));

    QStringList identifiers;
    for (int c = 0; c < model.columnCount(); ++c)
        identifiers << model.headerData(c, Qt::Horizontal, DeviceTableModel::IdentifierRole).toString();
    QCOMPARE(identifiers, (QStringList{"COM_PORT", "PORT_DETAL", "PORT_STATUS", "IMEI"}));

    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("pts/4"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("/dev/pts/4"));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QString());
    QCOMPARE(model.objectValueForTableColumn(QStringLiteral("PORT_DETAL"), 1), QString());
    QCOMPARE(model.objectValueForTableColumn(QStringLiteral("PORT_DETAL"), -1), QString());

    // Editing a cell in place changes nothing.
    const QModelIndex cell = model.index(0, 0);
    QVERIFY(!(model.flags(cell) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(cell, QStringLiteral("other")));
    QCOMPARE(model.data(cell).toString(), QStringLiteral("pts/4"));
}

void DeviceRulesTest::demoOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("demo");
    QTest::newRow("none") << QStringList{"corvane"} << false;
    QTest::newRow("demo") << QStringList{"corvane", "--demo"} << true;
    QTest::newRow("no demo") << QStringList{"corvane", "--no-demo"} << false;
    // The launcher adds --demo first; a --no-demo after it wins.
    QTest::newRow("demo then no demo") << QStringList{"corvane", "--demo", "--no-demo"} << false;
    QTest::newRow("no demo then demo") << QStringList{"corvane", "--no-demo", "--demo"} << true;
}

void DeviceRulesTest::demoOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, demo);
    QCOMPARE(corvane::demoRequested(arguments), demo);
}

QTEST_GUILESS_MAIN(DeviceRulesTest)
#include "tst_device_rules.moc"
