// The About window's contact mail against a loopback SMTP server that insists on STARTTLS and a
// login, with a certificate authority made for the run; and the mail settings' password at rest.
#include "platform/Mail.h"
#include "platform/Settings.h"
#include "services/MailSettings.h"
#include "services/TAbout_Main.h"
#include "tests/support/PeerServer.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// The login that startServer gives the server and saveSettings stores for the window, so a send is
// let in unless a test changes one side.
const QString kUser = QStringLiteral("mailer");
const QString kPassword = QStringLiteral("Tr0ub4dor&3-horse");
const QString kMaker = QStringLiteral("contact@duvbelvix.example");

// Runs one openssl command with folder as its working directory, so the arguments can name their
// files without a path. The commands build on each other's output files there.
void runOpenssl(const QString& folder, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    // openssl reports its errors on standard error; merged into one channel, they end up in the
    // failure text below.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // False when the program cannot be started or takes longer than 30 seconds. A run that ends
    // with an error still counts as finished, so the exit code is checked separately.
    QVERIFY(openssl.waitForFinished(30000));
    QVERIFY2(openssl.exitCode() == 0, openssl.readAll().constData());
}

} // namespace

// initTestCase makes the certificates once; init and cleanup run around each test and each data
// row, so settings, recorded dialogs and received messages do not carry over from one to the next.
class TestContactMail : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowAsDesigned();
    void messageArrivesAsWritten();
    void failureShowsTheErrorAndKeepsTheFields_data();
    void failureShowsTheErrorAndKeepsTheFields();
    void implicitTlsFromTheFirstByte();
    void lineBreakInNameIsRefusedBeforeConnecting();
    void storedPasswordIsNeverPlainText();

private:
    // The SMTP peer on a free port; out receives the messages.
    void startServer(PeerServer& server, const QStringList& extra = {});
    // With the default the login matches the server's; a test that wants a refused login passes
    // another password.
    void saveSettings(int port, const QString& password = kPassword);
    void fill(TAbout_Main& about, const QString& name, const QString& address,
              const QString& comments);
    void send(TAbout_Main& about);
    // Messages are read by number from the files 1.json and 1.eml, counted from 1, in the test's
    // own m_out folder.
    QJsonObject receivedMessage(int number);

    // Lives as long as the test object, because the certificates are shared by all tests, while
    // the pointers below are renewed for each one.
    QTemporaryDir m_certificates;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_box;
    std::unique_ptr<RecordingShell> m_shell;
    std::unique_ptr<QTemporaryDir> m_out;
};

void TestContactMail::initTestCase()
{
    // A QSettings made without arguments finds its file through these two names, as
    // storedPasswordIsNeverPlainText does, so they are set before any test runs.
    QCoreApplication::setOrganizationName(QStringLiteral("DUVContactManager"));
    QCoreApplication::setApplicationName(QStringLiteral("DUVBelvixTest"));
    // A certificate authority of this run only, and the server's certificate it signed.
    const QString dir = m_certificates.path();
    writeFile(dir + QStringLiteral("/server.ext"),
              "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
              "extendedKeyUsage=serverAuth\n");
    // The authority signs itself. The -nodes option leaves the key without a passphrase, since
    // nobody is there to type one when the third command uses ca.key.
    runOpenssl(dir, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                     QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                     QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                     QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                     QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                     QStringLiteral("-subj"), QStringLiteral("/CN=DUV Belvix Test CA")});
    // Makes the server's key and a signing request. The request is not yet a certificate and
    // carries none of the names from server.ext.
    runOpenssl(dir,
               {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("server.key"),
                QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
                QStringLiteral("/CN=127.0.0.1")});
    // Signs the request with the authority's key, so it needs the files of both commands above. Of
    // the results, the server gets server.pem and server.key, and the mail client is told about
    // ca.pem alone.
    runOpenssl(dir, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                     QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                     QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                     QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                     QStringLiteral("server.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                     QStringLiteral("-extfile"), QStringLiteral("server.ext")});
}

void TestContactMail::init()
{
    // Comes first, because the next step reads XDG_CONFIG_HOME and must see the value that holds
    // for this test.
    m_env = std::make_unique<TestEnvironment>();
    // setPath has no effect on QSettings objects that already exist, so it is called before the
    // first setting is written.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")));
    // By default the client knows the run's authority. The "untrusted" row overwrites this
    // setting.
    SetUserSetting(QStringLiteral("Mail/CaFile"),
                   m_certificates.filePath(QStringLiteral("ca.pem")));
    m_box = std::make_unique<ScriptedDialogs>();
    m_shell = std::make_unique<RecordingShell>();
    m_out = std::make_unique<QTemporaryDir>();
}

// Takes things down in the reverse order of init, so the environment outlives what was set up
// inside it.
void TestContactMail::cleanup()
{
    m_out.reset();
    m_shell.reset();
    m_box.reset();
    m_env.reset();
}

// Starts the SMTP script with the certificate, the login and this test's output folder; extra
// options go after the common ones. The port is known only once the server has started, so callers
// ask server.port() afterwards.
void TestContactMail::startServer(PeerServer& server, const QStringList& extra)
{
    QVERIFY(server.start(
        QStringLiteral("smtp_server.py"),
        QStringList{QStringLiteral("--cert"), m_certificates.filePath(QStringLiteral("server.pem")),
                    QStringLiteral("--key"), m_certificates.filePath(QStringLiteral("server.key")),
                    QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword,
                    QStringLiteral("--out"), m_out->path()} +
            extra));
}

// Stores the account as the settings dialog would, so the window finds it when it sends. Fields
// not set here keep their defaults, and the password is passed beside the structure instead of in
// account.password.
void TestContactMail::saveSettings(int port, const QString& password)
{
    ContactMailSettings settings;
    settings.account.host = QStringLiteral("127.0.0.1");
    settings.account.port = port;
    settings.account.user = kUser;
    settings.contactAddress = kMaker;
    QString error;
    QVERIFY2(SaveContactMailSettings(settings, password, &error), qPrintable(error));
}

void TestContactMail::fill(TAbout_Main& about, const QString& name, const QString& address,
                           const QString& comments)
{
    about.a1_Mail1_Mail1->setText(name);
    about.LabeledEdit1_Mail1->setText(address);
    about.Memo1_Mail1->setPlainText(comments);
}

// For sends that really start: the button must be off straight after the click and on again once
// the result is in. A message refused before sending does not fit this helper.
void TestContactMail::send(TAbout_Main& about)
{
    // Connected before the click, so the signal cannot slip by unseen.
    QSignalSpy finished(&about, &TAbout_Main::sendFinished);
    QTest::mouseClick(about.AdvGlowButton3_Mail1, Qt::LeftButton);
    QVERIFY(!about.AdvGlowButton3_Mail1->isEnabled());
    // wait runs the event loop and reports a signal that arrives while it runs, so the click has
    // to return with the send still going on.
    QVERIFY(finished.wait(30000));
    QVERIFY(about.AdvGlowButton3_Mail1->isEnabled());
}

// Text that is not valid JSON gives an empty object, so a missing message shows up as a failed
// comparison in the calling test and not as a crash.
QJsonObject TestContactMail::receivedMessage(int number)
{
    const QByteArray json =
        readFile(m_out->filePath(QString::number(number) + QStringLiteral(".json")));
    return QJsonDocument::fromJson(json).object();
}

void TestContactMail::windowAsDesigned()
{
    TAbout_Main about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About_Main"));
    QCOMPARE(about.size(), QSize(533, 392));
    QCOMPARE(about.Label2->text(), QStringLiteral("DUV Belvix v10003"));
    QCOMPARE(about.AdvGlowButton3_Mail1->toolTip(), QStringLiteral("Send us email"));
    QCOMPARE(about.Image1->toolTip(), QStringLiteral("DUV Belvix Home"));

    // Written after the window was built, so the test passes only if the address is looked up late
    // enough to see it.
    SetUserSetting(QStringLiteral("Hosts/MakerSite"), QStringLiteral("https://maker.test"));
    about.show();
    QTest::mouseClick(about.AdvGlowButton1, Qt::LeftButton);
    // The address is opened as a URL with a path: the setting has no slash at the end, the opened
    // URL has one.
    QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://maker.test/"))});
    QVERIFY(!about.isVisible());
}

void TestContactMail::messageArrivesAsWritten()
{
    PeerServer server;
    startServer(server);
    saveSettings(server.port());
    TAbout_Main about;
    about.show();
    // Quotation marks need escaping in a mail name, and the Ł lies outside Latin-1, so neither
    // plain copying nor an 8-bit character set would bring this name through.
    const QString name = QStringLiteral("Zoë Ångström-Łukasz \"Zed\"");
    // SMTP ends a message with a line holding a single dot, so a line that begins with a dot needs
    // special handling on the way and must arrive unchanged. The blank line, the non-ASCII text
    // and the missing final line break are there to be kept too.
    const QString comments = QStringLiteral(
        "Hello,\n\nthe planner is great.\n.a line that starts with a dot\nCafé – ünïcode ✓\nBye");
    fill(about, name, QStringLiteral("zoe@example.org"), comments);
    send(about);

    // Compared first, so that a failed send prints its error text here before the checks on the
    // message fail.
    QCOMPARE(m_box->errors, QStringList());
    QCOMPARE(m_box->messages, QStringList{QStringLiteral("Your eMail has been sent.")});
    const QJsonObject mail = receivedMessage(1);
    QCOMPARE(mail.value(QStringLiteral("mail_from")).toString(), QStringLiteral("zoe@example.org"));
    // Exactly one recipient in the envelope: naming the user as receipt address must not send the
    // user a copy.
    QCOMPARE(mail.value(QStringLiteral("rcpt_tos")).toArray().toVariantList(),
             QVariantList{kMaker});
    QCOMPARE(mail.value(QStringLiteral("from_name")).toString(), name);
    QCOMPARE(mail.value(QStringLiteral("from_address")).toString(),
             QStringLiteral("zoe@example.org"));
    QCOMPARE(mail.value(QStringLiteral("to")).toString(),
             QStringLiteral("DUV Belvix <contact@duvbelvix.example>"));
    // Replies are directed to the maker as well, not to the person who wrote; the writer's address
    // appears in From and in the receipt request.
    QCOMPARE(mail.value(QStringLiteral("reply_to")).toString(),
             QStringLiteral("DUV Belvix <contact@duvbelvix.example>"));
    QVERIFY(mail.value(QStringLiteral("receipt_to"))
                .toString()
                .endsWith(QStringLiteral("<zoe@example.org>")));
    QCOMPARE(mail.value(QStringLiteral("subject")).toString(), QStringLiteral("DUV Belvix Mail"));
    // The lines typed, each ended the way mail ends lines (CR LF) whatever the editor used.
    QCOMPARE(mail.value(QStringLiteral("body")).toString().split(QStringLiteral("\r\n")),
             comments.split(QLatin1Char('\n')));
    // Non-ASCII names travel as RFC 2047 words, never as raw bytes in a header.
    const QByteArray raw = readFile(m_out->filePath(QStringLiteral("1.eml")));
    // Headers end at the first empty line. The body may hold other bytes, so it is cut off before
    // the check.
    const QByteArray headers = raw.left(raw.indexOf("\r\n\r\n"));
    QVERIFY(headers.contains("From: =?UTF-8?B?"));
    // The cast matters where char is signed: the byte 0xC3 would read as -61 there and pass as
    // less than 0x80.
    for (const char c : headers)
        QVERIFY(uchar(c) < 0x80);
    // The fields stay, so a second message can follow.
    QCOMPARE(about.a1_Mail1_Mail1->text(), name);
}

// The kind selects what the test sets up differently, the address is what goes into the form, and
// the reason is a piece of text that the error must contain.
void TestContactMail::failureShowsTheErrorAndKeepsTheFields_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("reason"); // in the error's text
    QTest::newRow("wrong password") << "password"
                                    << "a@b.example"
                                    << "Login denied";
    // The empty sender is still tried, and the server's refusal is what the user sees.
    QTest::newRow("refused empty sender") << "refuse" << QString() << "550";
    QTest::newRow("closed port") << "closed"
                                 << "a@b.example"
                                 << "connect";
    QTest::newRow("untrusted certificate") << "untrusted"
                                           << "a@b.example"
                                           << "certificate";
}

void TestContactMail::failureShowsTheErrorAndKeepsTheFields()
{
    QFETCH(QString, kind);
    QFETCH(QString, address);
    QFETCH(QString, reason);
    PeerServer server;
    // Stays in use for the "closed" row, where no server is started; the other rows replace it
    // with their server's port.
    int port = PeerServer::freePort();
    if (kind != QLatin1String("closed")) {
        startServer(server, kind == QLatin1String("refuse")
                                ? QStringList{QStringLiteral("--refuse"), QString()}
                                : QStringList());
        port = server.port();
    }
    // The server still expects kPassword, so in the "password" row the connection works and the
    // login is what fails.
    saveSettings(port, kind == QLatin1String("password") ? QStringLiteral("wrong") : kPassword);
    // Has to follow init, which wrote the run's authority here, and come before the send that uses
    // it.
    if (kind == QLatin1String("untrusted"))
        SetUserSetting(QStringLiteral("Mail/CaFile"), QString());

    TAbout_Main about;
    about.show();
    fill(about, QStringLiteral("Ann"), address, QStringLiteral("one\ntwo"));
    send(about);

    // One error and no success message. The reason is compared without regard to case, so
    // "connect" also matches a text that begins with "Connect".
    QCOMPARE(m_box->messages, QStringList());
    QCOMPARE(m_box->errors.size(), 1);
    QVERIFY2(m_box->errors.first().contains(reason, Qt::CaseInsensitive),
             qPrintable(m_box->errors.first()));
    QCOMPARE(about.a1_Mail1_Mail1->text(), QStringLiteral("Ann"));
    QCOMPARE(about.LabeledEdit1_Mail1->text(), address);
    QCOMPARE(about.Memo1_Mail1->toPlainText(), QStringLiteral("one\ntwo"));
    // No message may have been delivered when the user is told that sending failed.
    QVERIFY(QDir(m_out->path()).entryList({QStringLiteral("*.eml")}).isEmpty());
}

// Calls SendMail itself, without window or stored settings, so the password and authority file
// that saveSettings and init otherwise supply are filled in by hand.
void TestContactMail::implicitTlsFromTheFirstByte()
{
    PeerServer server;
    startServer(server, {QStringLiteral("--implicit-tls")});
    SmtpAccount account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = server.port();
    // Must agree with the server's --implicit-tls: here the encrypted handshake opens the
    // connection, with no plain SMTP greeting or STARTTLS before it.
    account.implicitTls = true;
    account.user = kUser;
    account.password = kPassword;
    account.caFile = m_certificates.filePath(QStringLiteral("ca.pem"));
    const MailBox maker{QStringLiteral("DUV Belvix"), kMaker};
    const MailBox user{QStringLiteral("Ann"), QStringLiteral("ann@example.org")};
    // The same roles as in messageArrivesAsWritten: the user writes and gets the receipt, the
    // maker is recipient and reply address. The result is there when the call returns, so no
    // signal is awaited.
    const MailResult sent =
        SendMail(account, {user, maker, maker, user, QStringLiteral("DUV Belvix Mail"),
                           QStringLiteral("hi")});
    QVERIFY2(sent.ok, qPrintable(sent.error));
    QCOMPARE(receivedMessage(1).value(QStringLiteral("body")).toString(), QStringLiteral("hi"));
}

void TestContactMail::lineBreakInNameIsRefusedBeforeConnecting()
{
    // No server listens: a connection attempt would report a connection error instead.
    saveSettings(PeerServer::freePort());
    TAbout_Main about;
    about.show();
    // Copied into a header as it stands, the line break would end the From line and turn the rest
    // of the name into a Bcc header of its own.
    fill(about, QStringLiteral("Eve\r\nBcc: everyone@example.org"),
         QStringLiteral("eve@example.org"), QStringLiteral("hi"));
    // Not done through send(), which expects a disabled button and then waits for sendFinished.
    // Here the refusal must be complete when the click returns.
    QTest::mouseClick(about.AdvGlowButton3_Mail1, Qt::LeftButton);
    QVERIFY(!about.isSending());
    QCOMPARE(m_box->errors.size(), 1);
    QVERIFY2(m_box->errors.first().contains(QStringLiteral("line break")),
             qPrintable(m_box->errors.first()));
    QCOMPARE(about.a1_Mail1_Mail1->text(), QStringLiteral("Eve\r\nBcc: everyone@example.org"));
}

void TestContactMail::storedPasswordIsNeverPlainText()
{
    {
        // The inner block destroys this dialog before the file is read, so the checks below rest
        // on what was stored and not on what the dialog still holds.
        MailSettingsDialog box;
        // The port offered while nothing is saved. It is then changed to 587, so reading 587 back
        // shows a stored value and not the default.
        QCOMPARE(box.EditPort->value(), 26);
        box.EditHost->setText(QStringLiteral("smtp.example.org"));
        box.EditPort->setValue(587);
        box.EditUser->setText(kUser);
        box.EditPassword->setText(kPassword);
        box.EditContact->setText(kMaker);
        // Called directly, without exec, so no window blocks the test. The result tells whether
        // the dialog took the input.
        box.accept();
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
    const QString conf = QSettings().fileName();
    const QByteArray stored = readFile(conf);
    // Proves that this is the right file and that it has been written; on an empty file the two
    // checks after it would pass without meaning anything.
    QVERIFY(stored.contains("smtp.example.org"));
    QVERIFY(!stored.contains(kPassword.toUtf8()));
    // Base64 only changes how the password looks and needs no key to undo, so that form must not
    // be in the file either.
    QVERIFY(!stored.contains(kPassword.toUtf8().toBase64()));

    QString error;
    auto settings = LoadContactMailSettings(&error);
    // The result can be empty, so it is tested before it is dereferenced, with the error text as
    // explanation.
    QVERIFY2(settings, qPrintable(error));
    QCOMPARE(settings->account.password, kPassword);
    QCOMPARE(settings->account.port, 587);

    // Shown again, the password stays out of sight, and an untouched field keeps it.
    MailSettingsDialog again;
    QVERIFY(again.EditPassword->text().isEmpty());
    // Changes one field and leaves the password field empty. An empty field means "keep the stored
    // one", so the login must still hold kPassword afterwards.
    again.EditUser->setText(QStringLiteral("other"));
    again.accept();
    settings = LoadContactMailSettings(&error);
    QCOMPARE(settings->account.user, QStringLiteral("other"));
    QCOMPARE(settings->account.password, kPassword);
}

// The test class is defined in this source file and not in a header, so moc's output for it has to
// be included here, after the class.
QTEST_MAIN(TestContactMail)
#include "tst_contactmail.moc"
