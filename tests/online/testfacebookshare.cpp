// Sharing on Facebook against a loopback server that plays the login dialog and the Graph API.
// The desktop's browser is the one double: it follows the login's redirect as a person's
// browser would and hands the fragment to the program's catcher as the catcher's page does.
#include "core/corecontext.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "httptestserver.h"
#include "online/facebookshare.h"
#include "online/redirectcatcher.h"
#include "online/secretstore.h"
#include "otheruser.h"
#include "platform/desktopopener.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <functional>
#include <thread>

using namespace quorvo;
using quorvo::test::HttpTestServer;

namespace {

class Browser final : public DesktopOpener
{
public:
    ~Browser() override { join(); }
    bool openPath(const QString &) override { return false; }
    bool openAsPlainText(const QString &) override { return false; }
    bool hasOpenCommand(const QString &) override { return false; }
    // Off the program's thread, which must stay free to answer on the catcher.
    bool openAddress(const QString &address) override
    {
        join();
        m_thread = std::thread([this, address] {
            HttpOptions noFollow;
            noFollow.maxRedirects = 0;
            const HttpResult login = HttpGet(address, noFollow);
            const qsizetype hash = login.location.indexOf(u'#');
            if (login.httpStatus != 302 || hash < 0) {
                m_trouble = QStringLiteral("login answered %1").arg(login.httpStatus);
                return;
            }
            const QString page = login.location.left(hash);
            const HttpResult forward = HttpGet(page);
            if (!forward.body.contains("window.location.hash")) {
                m_trouble = QStringLiteral("no forwarding page");
                return;
            }
            const QString token = QUrl(page).resolved(QUrl(QStringLiteral("/token"))).toString();
            if (beforeAnswer)
                beforeAnswer(QUrl(page).port(),
                             QUrlQuery(QUrl(address)).queryItemValue(QStringLiteral("state")));
            HttpGet(token + u'?' + login.location.mid(hash + 1));
        });
        return true;
    }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    QString trouble() const { return m_trouble; }
    // Runs on the browser's thread between the login's redirect and the answer to the
    // catcher: the catcher's port and the state the login address shows.
    std::function<void(int port, const QString &state)> beforeAnswer;

private:
    std::thread m_thread;
    QString m_trouble;
};

// Another local user's attack on a login under way, in Python: it finds the catcher's port
// among the listening sockets of /proc/net/tcp, as anyone can, and answers the login with a
// token of its own (and the state, when given). It prints what it did as one JSON line.
const char *const AttackScript = R"(
import json, os, socket, sys
port, state = int(sys.argv[1]), sys.argv[2]
listed = False
with open("/proc/net/tcp") as table:
    for line in table.readlines()[1:]:
        fields = line.split()
        address, number = fields[1].split(":")
        listed |= address == "0100007F" and int(number, 16) == port and fields[3] == "0A"
query = "access_token=THEIRS&expires_in=5184000" + ("&state=" + state if state else "")
answer = b""
if listed:
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        s.sendall(("GET /token?%s HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" % query).encode())
        answer = s.recv(4096).split(b"\r\n")[0]
print(json.dumps({"uid": os.getuid(), "listed": listed, "answer": answer.decode()}))
)";

QString hexText(const QJsonValue &hex)
{
    return QString::fromUtf8(QByteArray::fromHex(hex.toString().toLatin1()));
}

} // namespace

class TestFacebookShare : public QObject
{
    Q_OBJECT

private:
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    CoreContext m_ctx;
    SecretStore m_keyring;
    Browser m_browser;
    std::unique_ptr<FacebookShare> m_share;
    int m_requestsBefore = 0;

    FacebookConfig config() const
    {
        return {m_server.base(), m_server.base(), HttpTestServer::appId(),
                HttpTestServer::appSecret()};
    }
    // Runs one share to its end: whether it posted and its message.
    std::pair<bool, QString> share(const ShareContent &content)
    {
        QSignalSpy finished(m_share.get(), &FacebookShare::finished);
        m_share->ShareonFacebook1Click(content);
        const bool ended = finished.wait(30000);
        m_browser.join();
        if (!ended)
            return {false, QStringLiteral("no end: ") + m_browser.trouble()};
        return {finished.at(0).at(0).toBool(), finished.at(0).at(1).toString()};
    }
    static ShareContent text(const QString &t) { return {false, {}, t}; }
    QString storedToken() const { return readSetting(*m_ctx.Settings, keys::AccessToken); }
    // The requests since the test began, to path.
    QJsonArray newRequests(const QString &path) const
    {
        QJsonArray found;
        const QJsonArray all = m_server.requests();
        for (qsizetype i = m_requestsBefore; i < all.size(); ++i) {
            if (all[i].toObject().value(u"path").toString() == path)
                found.append(all[i]);
        }
        return found;
    }
    static QString tokenOf(const QJsonValue &request)
    {
        return request.toObject().value(u"query").toObject().value(u"access_token").toString();
    }
    QString expectedDate(qint64 seconds) const
    {
        return QLocale::system().toString(QDateTime::currentDateTime().addSecs(seconds).date(),
                                          QLocale::ShortFormat);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        QVERIFY(!m_keyring.available());
        m_ctx.folders.setDataFolder(m_dir.path() + u'/');
        QVERIFY(QDir().mkpath(m_ctx.folders.SettingsFolder));
    }
    void init()
    {
        m_share = std::make_unique<FacebookShare>(m_ctx, m_keyring, m_browser, config());
        m_share->httpOptions().stallTimeoutSeconds = 5;
        m_requestsBefore = int(m_server.requests().size());
        QVERIFY(m_server.control("expires_in", "5184000"));
        QVERIFY(m_server.control("refuse", "[]"));
        QVERIFY(m_server.control("refuse_all", "false"));
        QVERIFY(m_server.control("exchange_body", "null"));
        QVERIFY(m_server.control("post_status", "200"));
    }

    // Without a token the login dialog is asked with its query in order; a long-lived token
    // is kept without an exchange, saved, and the text goes out percent-encoded as UTF-8.
    void firstShareLogsInAndPostsText()
    {
        writeSetting(*m_ctx.Settings, keys::AccessToken, QString());
        QSignalSpy login(m_share.get(), &FacebookShare::loginStarted);
        const auto [posted, message] = share(text(QStringLiteral("Grüße & a=b c\r\nend")));
        QVERIFY2(posted, qPrintable(message));
        QCOMPARE(message, QStringLiteral("Successfully posted to Facebook"));
        QCOMPARE(login.size(), 1);
        const QString address = login.at(0).at(0).toString();
        QVERIFY2(address.startsWith(m_server.base() + QStringLiteral("dialog/oauth/?client_id=") +
                                    HttpTestServer::appId() +
                                    QStringLiteral("&redirect_uri=http://127.0.0.1:")),
                 qPrintable(address));
        const qsizetype stateAt = address.indexOf(QLatin1String("&state="));
        QVERIFY2(address.left(stateAt).endsWith(QStringLiteral(
                     "/connect/login_success.html&response_type=token&scope=publish_actions")),
                 qPrintable(address));
        const QByteArray state = QByteArray::fromBase64(
            address.mid(stateAt + 7).toLatin1(),
            QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY2(state.size() >= 16, qPrintable(address));
        QVERIFY(newRequests(QStringLiteral("/oauth/access_token")).isEmpty());

        const QJsonArray posts = newRequests(QStringLiteral("/me/feed"));
        QCOMPARE(posts.size(), 1);
        const QJsonObject post = posts[0].toObject();
        QVERIFY(tokenOf(post).startsWith(QLatin1String("TOKEN")));
        QCOMPARE(post.value(u"content_type").toString(),
                 QStringLiteral("application/x-www-form-urlencoded"));
        QCOMPARE(hexText(post.value(u"body")),
                 QStringLiteral("message=Gr%C3%BC%C3%9Fe%20%26%20a%3Db%20c%0D%0Aend"));
        QCOMPARE(storedToken(), tokenOf(post));
        QCOMPARE(readSetting(*m_ctx.Settings, keys::AccessTokenExpiration), expectedDate(5184000));
        // Saved, not only held.
        SettingsStore saved;
        QVERIFY(
            LoadSettings(m_ctx.folders.SettingsFolder + QLatin1String(SettingsFileName), saved));
        QCOMPARE(readSetting(saved, keys::AccessToken), tokenOf(post));
    }

    // A short-lived token is exchanged first; the long-lived one is kept and used, the
    // expiration date still counts from the short lifetime.
    void shortLivedTokenIsExchanged()
    {
        writeSetting(*m_ctx.Settings, keys::AccessToken, QString());
        QVERIFY(m_server.control("expires_in", "3600"));
        const auto [posted, message] = share(text(QStringLiteral("hello")));
        QVERIFY2(posted, qPrintable(message));
        const QJsonArray exchanges = newRequests(QStringLiteral("/oauth/access_token"));
        QCOMPARE(exchanges.size(), 1);
        const QJsonArray query = exchanges[0].toObject().value(u"query").toArray();
        QStringList keysInOrder;
        for (const QJsonValue &pair : query)
            keysInOrder << pair.toArray().at(0).toString();
        QCOMPARE(keysInOrder,
                 (QStringList{QStringLiteral("client_id"), QStringLiteral("client_secret"),
                              QStringLiteral("grant_type"), QStringLiteral("fb_exchange_token")}));
        QCOMPARE(query.at(1).toArray().at(1).toString(), HttpTestServer::appSecret());
        const QString shortToken = query.at(3).toArray().at(1).toString();
        QVERIFY(shortToken.startsWith(QLatin1String("TOKEN")));
        const QString longToken = QStringLiteral("LONG-") + shortToken;
        QCOMPARE(storedToken(), longToken);
        QCOMPARE(tokenOf(newRequests(QStringLiteral("/me/feed")).at(0)), longToken);
        QCOMPARE(readSetting(*m_ctx.Settings, keys::AccessTokenExpiration), expectedDate(3600));
    }

    // An exchange answer that is no token: nothing kept, nothing posted, a clear message.
    void exchangeWithoutTokenStoresNothing()
    {
        writeSetting(*m_ctx.Settings, keys::AccessToken, QString());
        QVERIFY(m_server.control("expires_in", "3600"));
        QVERIFY(m_server.control("exchange_body", "\"<html>Service down</html>\""));
        const auto [posted, message] = share(text(QStringLiteral("hello")));
        QVERIFY(!posted);
        QVERIFY2(message.contains(QLatin1String("not JSON")), qPrintable(message));
        QVERIFY(storedToken().isEmpty());
        QVERIFY(newRequests(QStringLiteral("/me/feed")).isEmpty());
    }

    // A stored token is used without a login; a picture goes up as a multipart photo whose
    // bytes arrive unchanged.
    void pictureIsUploadedAsPhoto()
    {
        writeSetting(*m_ctx.Settings, keys::AccessToken, QStringLiteral("STORED"));
        QByteArray bytes("\x89PNG\r\n\x1a\n");
        for (int i = 0; i < 20000; ++i)
            bytes += char(i * 31 % 256);
        bytes += "\r\n--boundary--\r\n";
        const QString path = m_dir.filePath(QStringLiteral("Screen shot 1.PNG"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QSignalSpy login(m_share.get(), &FacebookShare::loginStarted);
        const auto [posted, message] = share({true, path, {}});
        QVERIFY2(posted, qPrintable(message));
        QCOMPARE(login.size(), 0);
        const QJsonArray uploads = newRequests(QStringLiteral("/me/photos"));
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(tokenOf(uploads[0]), QStringLiteral("STORED"));
        const QJsonArray fields = uploads[0].toObject().value(u"fields").toArray();
        QCOMPARE(fields.size(), 1);
        const QJsonObject source = fields[0].toObject();
        QCOMPARE(source.value(u"name").toString(), QStringLiteral("source"));
        QCOMPARE(source.value(u"filename").toString(), QStringLiteral("Screen shot 1.PNG"));
        QCOMPARE(QByteArray::fromHex(source.value(u"data").toString().toLatin1()), bytes);
    }

    // A refused stored token leads to one new login and the post goes out with the new
    // token; when that one is refused too, the share ends there with Facebook's reason.
    void refusedTokenLogsInOnce_data()
    {
        QTest::addColumn<bool>("refuseAll");
        QTest::newRow("new token taken") << false;
        QTest::newRow("new token refused too") << true;
    }
    void refusedTokenLogsInOnce()
    {
        QFETCH(bool, refuseAll);
        writeSetting(*m_ctx.Settings, keys::AccessToken, QStringLiteral("OLD"));
        QVERIFY(m_server.control("refuse", "[\"OLD\"]"));
        QVERIFY(m_server.control("refuse_all", refuseAll ? "true" : "false"));
        QSignalSpy login(m_share.get(), &FacebookShare::loginStarted);
        const auto [posted, message] = share(text(QStringLiteral("again")));
        QCOMPARE(login.size(), 1);
        const QJsonArray posts = newRequests(QStringLiteral("/me/feed"));
        QCOMPARE(posts.size(), 2);
        QCOMPARE(tokenOf(posts[0]), QStringLiteral("OLD"));
        QVERIFY(tokenOf(posts[1]).startsWith(QLatin1String("TOKEN")));
        QCOMPARE(posted, !refuseAll);
        if (refuseAll) {
            QCOMPARE(message,
                     QStringLiteral("Facebook refused the post: Error validating access token"));
            QVERIFY(storedToken().isEmpty());
        } else {
            QCOMPARE(storedToken(), tokenOf(posts[1]));
        }
    }

    // A server error is reported and the token kept for the next try.
    void serverErrorKeepsToken()
    {
        writeSetting(*m_ctx.Settings, keys::AccessToken, QStringLiteral("KEPT"));
        QVERIFY(m_server.control("post_status", "503"));
        const auto [posted, message] = share(text(QStringLiteral("x")));
        QVERIFY(!posted);
        QCOMPARE(message,
                 QStringLiteral(
                     "Facebook could not take the post: The server answered with status 503"));
        QCOMPARE(storedToken(), QStringLiteral("KEPT"));
    }

    // Another local user answers the login first, through the catcher's port that
    // /proc/net/tcp shows: without the login's state, and with it (a browser started with the
    // login address shows it on its command line to everyone). The other user is turned away,
    // the person's own browser is still answered, and only the person's token is posted with
    // and kept.
    void anotherUserCannotAnswerTheLogin_data()
    {
        QTest::addColumn<bool>("knowsState");
        QTest::newRow("without the state") << false;
        QTest::newRow("with the login's state") << true;
    }
    void anotherUserCannotAnswerTheLogin()
    {
        QFETCH(bool, knowsState);
        if (const QString why = test::OtherUser::unavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        writeSetting(*m_ctx.Settings, keys::AccessToken, QString());
        QByteArray attack;
        m_browser.beforeAnswer = [&attack, knowsState](int port, const QString &state) {
            attack = test::OtherUser::run(QStringLiteral(QUORVO_TEST_PYTHON),
                                          {QStringLiteral("-I"), QStringLiteral("-c"),
                                           QString::fromUtf8(AttackScript), QString::number(port),
                                           knowsState ? state : QString()});
        };
        const auto [posted, message] = share(text(QStringLiteral("private text")));
        m_browser.beforeAnswer = nullptr;

        const QJsonObject attacker = QJsonDocument::fromJson(attack).object();
        QVERIFY2(!attacker.isEmpty(), attack.constData());
        QVERIFY(attacker.value(u"uid").toInteger() != qint64(::getuid()));
        QVERIFY(attacker.value(u"listed").toBool());

        QVERIFY2(posted, qPrintable(message));
        const QJsonArray posts = newRequests(QStringLiteral("/me/feed"));
        QCOMPARE(posts.size(), 1);
        QVERIFY2(tokenOf(posts[0]).startsWith(QLatin1String("TOKEN")),
                 qPrintable(tokenOf(posts[0])));
        QCOMPARE(storedToken(), tokenOf(posts[0]));
        const QString answer = attacker.value(u"answer").toString();
        QVERIFY2(answer.startsWith(QLatin1String("HTTP/1.1 403")), qPrintable(answer));
    }

    // The catcher serves its page, refuses other requests and answers without the login's
    // state (or with an earlier login's) and goes on listening; it takes the first answer
    // with the state and then stops listening: a later request, a second login's or anyone's,
    // finds no one.
    void redirectCatcherTakesOneAnswer()
    {
        RedirectCatcher catcher;
        QVERIFY(catcher.listen());
        const QString earlier = catcher.state();
        QVERIFY(catcher.listen());
        const QString state = catcher.state();
        QVERIFY(state != earlier);
        const QString page = catcher.redirectUri();
        const QString root = page.left(page.indexOf(u'/', 8));
        QSignalSpy redirected(&catcher, &RedirectCatcher::redirected);
        QList<HttpResult> answers;
        std::atomic_bool finished = false;
        std::thread client([&] {
            HttpOptions o;
            o.stallTimeoutSeconds = 5;
            for (const QString &path :
                 {QStringLiteral("/elsewhere"), QStringLiteral("/connect/login_success.html"),
                  QStringLiteral("/token?access_token=NOSTATE&expires_in=60"),
                  QStringLiteral("/token?access_token=EARLIER&state=") + earlier,
                  QStringLiteral("/token?access_token=TWICE&state=") + state + "&state=" + state,
                  QStringLiteral("/token?access_token=FIRST&expires_in=60&state=") + state,
                  QStringLiteral("/token?access_token=SECOND&state=") + state})
                answers << HttpGet(root + path, o);
            answers << HttpPost(page, "x", "text/plain", o);
            finished = true;
        });
        // The catcher answers on this thread.
        QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
        client.join();
        QCOMPARE(answers[0].httpStatus, 404);
        QVERIFY(answers[1].ok());
        for (int refused : {2, 3, 4})
            QCOMPARE(answers[refused].httpStatus, 403);
        QVERIFY(answers[5].ok());
        QCOMPARE(answers[6].status, HttpResult::Status::NoAnswer);
        QCOMPARE(answers[7].status, HttpResult::Status::NoAnswer);
        QCOMPARE(redirected.size(), 1);
        QCOMPARE(redirected.at(0).at(0).toString(),
                 page + QStringLiteral("#access_token=FIRST&expires_in=60&state=") + state);
        QVERIFY(!catcher.listening());
    }

    void readRedirect_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("token");
        QTest::addColumn<qint64>("lifetime");
        const QString page = QStringLiteral("http://127.0.0.1:5000/connect/login_success.html");
        QTest::newRow("token and lifetime")
            << page + "#access_token=AB12&expires_in=5184000&state=S1"
            << "AB12" << qint64(5184000);
        QTest::newRow("no lifetime") << page + "#access_token=T1&state=S1"
                                     << "T1" << qint64(-1);
        QTest::newRow("lifetime not a number") << page + "#access_token=T1&expires_in=soon&state=S1"
                                               << "T1" << qint64(-1);
        QTest::newRow("eight digits read as seven")
            << page + "#access_token=T&expires_in=12345678&state=S1"
            << "T" << qint64(1234567);
        QTest::newRow("another page")
            << QStringLiteral("http://127.0.0.1:5000/other.html#access_token=T&state=S1") << ""
            << qint64(0);
        QTest::newRow("another port")
            << QStringLiteral(
                   "http://127.0.0.1:5001/connect/login_success.html#access_token=T&state=S1")
            << "" << qint64(0);
        QTest::newRow("refused login") << page + "#error=access_denied&state=S1"
                                       << "" << qint64(0);
        QTest::newRow("empty token") << page + "#access_token=&expires_in=5&state=S1"
                                     << "" << qint64(0);
        QTest::newRow("no state") << page + "#access_token=T&expires_in=5184000"
                                  << "" << qint64(0);
        QTest::newRow("another state") << page + "#access_token=T&expires_in=5184000&state=S2"
                                       << "" << qint64(0);
        QTest::newRow("state in the address's query")
            << page + "?state=S1#access_token=T&expires_in=5184000"
            << "" << qint64(0);
    }
    void readRedirect()
    {
        QFETCH(QString, address);
        QFETCH(QString, token);
        QFETCH(qint64, lifetime);
        const auto r = ReadRedirect(
            address, QStringLiteral("http://127.0.0.1:5000/connect/login_success.html"),
            QStringLiteral("S1"));
        QCOMPARE(r.has_value(), !token.isEmpty());
        if (r) {
            QCOMPARE(r->token, token);
            QCOMPARE(r->lifetimeSeconds, lifetime);
        }
    }

    void readPostAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        using Kind = PostOutcome::Kind;
        QTest::newRow("new post") << 200 << QByteArray(R"({"id":"1_2"})") << int(Kind::Posted);
        QTest::newRow("error object")
            << 200 << QByteArray(R"({"error":{"message":"x"}})") << int(Kind::Refused);
        QTest::newRow("bad request page")
            << 400 << QByteArray("<h1>Bad Request</h1>") << int(Kind::Refused);
        QTest::newRow("not JSON") << 200 << QByteArray("<html>ok</html>") << int(Kind::Failed);
        QTest::newRow("no id") << 200 << QByteArray(R"({"success":true})") << int(Kind::Failed);
        QTest::newRow("server error") << 502 << QByteArray("gateway") << int(Kind::Failed);
    }
    void readPostAnswer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        HttpResult answer;
        answer.status = HttpResult::Status::Answered;
        answer.httpStatus = status;
        answer.body = body;
        const PostOutcome outcome = ReadPostAnswer(answer);
        QCOMPARE(int(outcome.kind), kind);
        QVERIFY(!outcome.message.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFacebookShare)
#include "testfacebookshare.moc"
