#include "recipients/MessageLength.h"

#include <QtTest>

class MessageLengthTest : public QObject
{
    Q_OBJECT

private slots:
    void label_data();
    void label();
    void noticeDue_data();
    void noticeDue();
    void noticeTexts();
    void cutToLimit_data();
    void cutToLimit();
};

void MessageLengthTest::label_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<int>("sms");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << 0 << false << 1 << "0 Characters";
    QTest::newRow("160") << 160 << false << 1 << "160 Characters";
    QTest::newRow("161") << 161 << false << 2 << "161 Characters (Each Message will now consume 2 SMS)";
    QTest::newRow("320") << 320 << false << 2 << "320 Characters (Each Message will now consume 2 SMS)";
    QTest::newRow("321") << 321 << false << 3 << "321 Characters (Each Message will now consume 3 SMS)";
    QTest::newRow("1600") << 1600 << false << 10 << "1600 Characters (Each Message will now consume 10 SMS)";
    QTest::newRow("over the cap counts 1600") << 2000 << false << 10
                                              << "1600 Characters (Each Message will now consume 10 SMS)";
    QTest::newRow("unicode 70") << 70 << true << 1 << "70 Characters";
    QTest::newRow("unicode 71") << 71 << true << 2 << "71 Characters (Each Message will now consume 2 SMS)";
    QTest::newRow("unicode 100") << 100 << true << 2 << "100 Characters (Each Message will now consume 2 SMS)";
    QTest::newRow("unicode 140") << 140 << true << 2 << "140 Characters (Each Message will now consume 2 SMS)";
    QTest::newRow("unicode 1600") << 1600 << true << 23 << "1600 Characters (Each Message will now consume 23 SMS)";
    QTest::newRow("100 without unicode") << 100 << false << 1 << "100 Characters";
}

void MessageLengthTest::label()
{
    QFETCH(int, length);
    QFETCH(bool, unicode);
    QFETCH(int, sms);
    QFETCH(QString, expected);
    QCOMPARE(corvane::lengthLabelText(length, unicode), expected);
    QCOMPARE(corvane::smsCount(length, unicode), sms);
}

void MessageLengthTest::noticeDue_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<bool>("due");

    const QString two = QStringLiteral("161 Characters (Each Message will now consume 2 SMS)");
    QTest::newRow("160th character") << 160 << false << "159 Characters" << false;
    QTest::newRow("161st character") << 161 << false << "160 Characters" << true;
    QTest::newRow("162nd character") << 162 << false << two << false;
    QTest::newRow("back to 160") << 160 << false << two << false;
    QTest::newRow("unicode switched on at 100") << 100 << true << "100 Characters" << true;
    QTest::newRow("unicode switched off at 100") << 100 << false
                                                 << "100 Characters (Each Message will now consume 2 SMS)" << false;
    QTest::newRow("paste of 2000") << 2000 << false << "0 Characters" << true;
}

void MessageLengthTest::noticeDue()
{
    QFETCH(int, length);
    QFETCH(bool, unicode);
    QFETCH(QString, previous);
    QFETCH(bool, due);
    QCOMPARE(corvane::longSmsNoticeDue(length, unicode, previous), due);
}

void MessageLengthTest::noticeTexts()
{
    QCOMPARE(corvane::longSmsNoticeText(false),
             QStringLiteral("Your current message is exceeding the typical SMS Length of 160 Characters. Messages of "
                            "more than 160 characters will be delivered in multiple messages of 160 characters to "
                            "each recipient.\n\nEither shorten the length of your existing text message or click OK "
                            "to continue anyway by delivering each message in multiple parts of 160 characters."));
    QCOMPARE(corvane::longSmsNoticeText(true),
             QStringLiteral("Your current message is exceeding the typical Unicode SMS (non-English text SMS) Length "
                            "of 70 Characters. Messages of more than 70 characters will be delivered in multiple "
                            "messages of 70 characters to each recipient.\n\nEither shorten the length of your "
                            "existing text message or click OK to continue anyway by delivering each message in "
                            "multiple parts of 70 characters."));
}

void MessageLengthTest::cutToLimit_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kept");
    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("at the cap") << QString(1600, u'a') << 1600;
    QTest::newRow("over the cap") << QString(1601, u'a') << 1600;
    QTest::newRow("pair ends at the cap") << QString(1598, u'a') + emoji + u'b' << 1600;
    QTest::newRow("pair across the cap") << QString(1599, u'a') + emoji << 1599;
}

void MessageLengthTest::cutToLimit()
{
    QFETCH(QString, message);
    QFETCH(int, kept);
    QCOMPARE(corvane::cutToMessageLimit(message), message.left(kept));
}

QTEST_APPLESS_MAIN(MessageLengthTest)
#include "tst_message_length.moc"
