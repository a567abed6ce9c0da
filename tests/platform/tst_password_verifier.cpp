// The database password's verifier: the right password matches, anything else
// (another password, a damaged or hostile verifier) does not, and quickly.

#include "PasswordVerifier.h"

#include <QElapsedTimer>
#include <QTest>
#include <ctime>

class TestPasswordVerifier : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void saltDiffersBetweenVerifiers();
    void checkAtStartCostsLittle();
    void coreLibraryDigest_data();
    void coreLibraryDigest();
};

void TestPasswordVerifier::matches_data()
{
    const QString made = PasswordVerifier::make("Qalvu47");
    const QStringList parts = made.split('$');
    auto with = [&](int index, const QString& value) {
        QStringList p = parts;
        p[index] = value;
        return p.join('$');
    };
    QString flipped = parts[3];
    flipped[0] = flipped[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');

    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("verifier");
    QTest::addColumn<bool>("expected");
    QTest::newRow("right password") << "Qalvu47" << made << true;
    QTest::newRow("other letter case") << "qalvu47" << made << false;
    QTest::newRow("empty password") << "" << made << false;
    QTest::newRow("digest changed") << "Qalvu47" << with(3, flipped) << false;
    QTest::newRow("digest cut short") << "Qalvu47" << with(3, parts[3].left(32)) << false;
    QTest::newRow("other scheme") << "Qalvu47" << with(0, "md5") << false;
    QTest::newRow("rounds not a number") << "Qalvu47" << with(1, "many") << false;
    // A damaged or planted verifier must not stall the start for minutes.
    QTest::newRow("rounds beyond reason") << "Qalvu47" << with(1, "2000000000") << false;
    QTest::newRow("empty") << "Qalvu47" << "" << false;
    QTest::newRow("plain password stored") << "Qalvu47" << "Qalvu47" << false;
    // Digests made elsewhere by PBKDF2-HMAC-SHA256 (RFC 8018) check here too:
    // a database made by another tool of the standard still opens.
    QTest::newRow("standard digest") << "password"
                                     << "pbkdf2-sha256$4096$73616c74$"
                                        "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"
                                     << true;
    QTest::newRow("standard digest, password longer than a hash block")
        << "Qalvu47 with a key longer than one block of sixty-four bytes, yes."
        << "pbkdf2-sha256$1000$4e61436c2d73616c742d30313233$"
           "3149543aad93b5c0c5c7d3aeca0db33657b5e2659f2fda6807e44e3e9753d078"
        << true;
}

void TestPasswordVerifier::matches()
{
    QFETCH(QString, password);
    QFETCH(QString, verifier);
    QFETCH(bool, expected);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(PasswordVerifier::matches(password, verifier), expected);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

void TestPasswordVerifier::saltDiffersBetweenVerifiers()
{
    const QString a = PasswordVerifier::make("Qalvu47");
    const QString b = PasswordVerifier::make("Qalvu47");
    QVERIFY(a != b);
    QVERIFY(!a.contains("Qalvu47"));
    QVERIFY(PasswordVerifier::matches("Qalvu47", b));
}

// The trainer checks the password before its first window, at every start:
// the 10,000 rounds a database ships with are checked in a few milliseconds of
// CPU, not the tens that a plain implementation of the same rounds takes.
void TestPasswordVerifier::checkAtStartCostsLittle()
{
    const QString verifier = PasswordVerifier::make("Qalvu47", 10000);
    auto cpuMs = [] {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const double before = cpuMs();
        QVERIFY(PasswordVerifier::matches("Qalvu47", verifier));
        best = std::min(best, cpuMs() - before);
    }
    QVERIFY2(best < 25, qPrintable(QString("%1 ms of CPU").arg(best)));
}

// The digest the check falls back to where libgcrypt refuses, made with the
// core library alone: the standard's own digests, and the very digest of a
// verifier made here.
void TestPasswordVerifier::coreLibraryDigest_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QByteArray>("digest");  // hex

    QTest::newRow("one round") << QByteArray("password") << QByteArray("salt") << 1 << 32
                               << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    QTest::newRow("two rounds") << QByteArray("password") << QByteArray("salt") << 2 << 32
                                << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::newRow("4096 rounds") << QByteArray("password") << QByteArray("salt") << 4096 << 32
                                 << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    QTest::newRow("two blocks, cut short")
        << QByteArray("passwordPASSWORDpassword") << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096 << 40
        << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
    const QStringList made = PasswordVerifier::make("Qalvu47", 1000).split('$');
    QTest::newRow("a verifier made here") << QByteArray("Qalvu47") << QByteArray::fromHex(made[2].toLatin1()) << 1000
                                          << 32 << made[3].toLatin1();
}

void TestPasswordVerifier::coreLibraryDigest()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, rounds);
    QFETCH(int, bytes);
    QFETCH(QByteArray, digest);
    QCOMPARE(PasswordVerifier::pbkdf2Sha256(password, salt, rounds, bytes).toHex(), digest);
}

QTEST_MAIN(TestPasswordVerifier)
#include "tst_password_verifier.moc"
