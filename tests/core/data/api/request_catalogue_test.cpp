/*
 * Checks the API request classes from both sides: what they put on the wire, and what becomes of
 * the replies. Several tests walk a table whose rows hold a factory or a canned reply; the loop
 * queues the reply on the fake server, builds a fresh request, runs it and compares the recorded
 * request, the handler's value or the exception raised. The reply has to be queued before the
 * request runs, because it answers the next one to arrive. Other tests let the service answer by
 * itself, to show that its own replies fit the same rules.
 */
#include "cloud_fixture.h"
#include "core/common/clock.h"
#include "core/data/api/account_requests.h"
#include "core/data/api/api_exceptions.h"
#include "core/data/api/data_requests.h"
#include "core/data/api/diagnostic_request.h"
#include "core/data/api/file_requests.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTimeZone>

#include <typeinfo>

namespace {

using RequestFactory = std::function<std::unique_ptr<ApiRequest>()>;

// Stores copies of the arguments in the returned factory, so a table row can be built once and
// still yield a new request on every call. A new one matters because a request carries state of
// its run: its token, handlers, work id and error body.
template<typename T, typename... Args> RequestFactory make(Args... args)
{
    return [=] { return std::make_unique<T>(args...); };
}

OrderedJsonObject uploadWithOneTask()
{
    // An ordered object writes its keys in the order of insertion, which the upload row compares
    // byte for byte as {"tasks":[{"uuid":"t1","title":"Write"}]}.
    OrderedJsonObject task;
    task.insert(QStringLiteral("uuid"), QStringLiteral("t1"));
    task.insert(QStringLiteral("title"), QStringLiteral("Write"));
    OrderedJsonArray tasks;
    tasks.append(task);
    OrderedJsonObject upload;
    upload.insert(QStringLiteral("tasks"), tasks);
    return upload;
}

OrderedJsonObject metadataRecord()
{
    OrderedJsonObject record;
    record.insert(QStringLiteral("file_hash"), QStringLiteral("h1"));
    record.insert(QStringLiteral("file_name"), QStringLiteral("a.txt"));
    return record;
}

// Runs `action` and names the class of the exception it raised (nullptr: none).
const std::type_info *raised(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        // typeid of a reference gives the class actually thrown, not std::exception. The type_info
        // lasts for the whole program, so the pointer stays valid once the exception is gone.
        // Something not derived from std::exception is not caught here and fails the test.
        return &typeid(error);
    }
    return nullptr;
}

QString nameOf(const std::type_info *type)
{
    // A null type becomes "none", so a row that expects no exception compares like the rest, and a
    // mismatch prints two class names instead of two addresses.
    return type ? QString::fromLatin1(type->name()) : QStringLiteral("none");
}

} // namespace

TEST_F(CloudTest, EachRequestKindSendsItsMethodPathBodyAndHeaders)
{
    struct Case
    {
        const char *name;
        RequestFactory make;
        bool withToken;
        QByteArray method;
        QString path;
        std::optional<QByteArray> body; // none: not compared
        QString fileName = {};
        QString rawPath = {}; // compared when set
    };
    // Space, &, # and + each mean something in a URL, so the name arrives whole only if it was
    // encoded.
    const QString tricky = QStringLiteral("a & b #1+2.txt");
    const QDateTime lastSynced(QDate(2024, 3, 5), QTime(9, 0), Qt::UTC);
    const Case cases[] = {
        { "login", make<LoginRequest>(kEmail, kPassword), false, "POST", "/api/v1/auth/login/",
          R"({"username":"ann@example.org","password":"secret-1"})" },
        { "registration", make<RegistrationRequest>(kEmail, kPassword), false, "POST",
          "/api/v1/auth/registration/",
          R"({"username":"ann@example.org","email":"ann@example.org","password1":"secret-1","password2":"secret-1"})" },
        { "reset", make<ResetPasswordRequest>(kEmail), false, "POST", "/api/v1/auth/password/reset/",
          R"({"email":"ann@example.org"})" },
        { "change password", make<ChangePasswordRequest>(QStringLiteral("n3w")), true, "POST",
          "/api/v1/auth/password/change/", R"({"new_password1":"n3w","new_password2":"n3w"})" },
        { "change e-mail", make<ChangeEmailRequest>(QStringLiteral("bob@example.org")), true, "POST",
          "/api/v1/account/change_email/", R"({"new_email":"bob@example.org"})" },
        { "delete account", make<DeleteAccountRequest>(), true, "POST", "/api/v1/account/delete/", "" },
        { "check legacy", make<CheckLegacyUserRequest>(kEmail, kPassword), false, "POST",
          "/account/check_legacy_user/", R"({"login":"ann@example.org","password":"secret-1"})" },
        { "import legacy", make<ImportLegacyDataRequest>(kEmail, kPassword), true, "POST",
          "/account/import_legacy_data/", R"({"login":"ann@example.org","password":"secret-1"})" },
        { "full data", make<GetDataRequest>(), true, "GET", "/api/v1/", "" },
        { "delta", make<GetDeltaRequest>(lastSynced), true, "POST", "/api/v1/delta/",
          R"({"last_synced":"2024-03-05T09:00:00Z"})" },
        { "download poll", make<AsyncGetRequest>(QStringLiteral("w1")), true, "POST",
          "/api/v1/async_receive_status/", R"({"work_id":"w1"})" },
        { "upload", make<SendDataRequest>(uploadWithOneTask()), true, "POST", "/api/v1/",
          R"({"tasks":[{"uuid":"t1","title":"Write"}]})" },
        { "upload poll", make<AsyncSendRequest>(QStringLiteral("w2")), true, "POST",
          "/api/v1/async_send_status/", R"({"work_id":"w2"})" },
        { "one object", make<GetObjectRequest>(QStringLiteral("task"), QStringLiteral("t1")), true, "GET",
          "/api/v1/get_task/t1/", "" },
        { "one checklist item",
          make<GetObjectRequest>(QVObjectType::checklist, QStringLiteral("c 1/..")),
          true,
          "GET",
          "/api/v1/get_checklist/c 1/../",
          "",
          {},
          // A uuid from outside stays one path segment.
          "/api/v1/get_checklist/c%201%2F../" },
        { "server time", make<GetTimeRequest>(), true, "GET", "/api/v1/get_server_time/", "" },
        { "upload link", make<GetUploadUrlRequest>(tricky), true, "GET", "/api/v1/get_upload_url/", "",
          tricky },
        { "download link", make<GetDownloadUrlRequest>(tricky), true, "GET", "/api/v1/get_download_url/", "",
          tricky },
        { "public link", make<GetPublicUrlRequest>(tricky), true, "GET", "/api/v1/get_public_url/", "",
          tricky },
        { "metadata", make<SaveMetadataRequest>(metadataRecord()), true, "POST", "/api/v1/save_metadata/",
          R"({"file_hash":"h1","file_name":"a.txt"})" },
        { "delete file", make<DeleteFileRequest>(QStringLiteral("s@a.txt")), true, "POST",
          "/api/v1/delete_file/", R"({"file_key":"s@a.txt"})" },
        { "diagnostic",
          make<DiagnosticRequest>(DiagnosticType::serverChoked,
                                  DiagnosticData { QStringLiteral("u"), std::nullopt, std::nullopt },
                                  std::optional<QString>(), std::optional<QString>()),
          false, "POST", "/api/v1/diagnostic/server_choked/", std::nullopt },
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves this row's request as the one on record, which the count of 1 below relies on.
        server->clearRequests();
        // Despite its name failNext also queues a success: the canned {} spares the rows from
        // needing a real task t1 or work id w1 in the service.
        server->failNext(200, "{}");
        std::unique_ptr<ApiRequest> request = c.make();
        if (c.withToken)
            request->token = token;
        testing_support::await(request->exec(appInfo));

        ASSERT_EQ(server->requests().size(), 1);
        const fake_cloud::RecordedRequest sent = lastRequest();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.path, c.path);
        // `path` is decoded, so a slash inside the uuid looks like a separator there; `rawPath`
        // keeps it as %2F.
        if (!c.rawPath.isEmpty())
            EXPECT_EQ(sent.rawPath, c.rawPath);
        // An expected "" is a value and requires an empty body; nullopt alone skips the
        // comparison.
        if (c.body)
            EXPECT_EQ(sent.body, *c.body);
        if (!c.fileName.isEmpty())
            EXPECT_EQ(sent.queryValue(QStringLiteral("file_name")), c.fileName);
        EXPECT_EQ(sent.header("content-type"), "application/json; charset=utf-8");
        EXPECT_EQ(QString::fromUtf8(sent.header("user-agent")), kUserAgent);
        EXPECT_EQ(sent.hasHeader("authorization"), c.withToken);
        if (c.withToken)
            EXPECT_EQ(sent.header("authorization"), "Token " + token.toUtf8());
    }
}

TEST_F(CloudTest, RepliesAreSortedByStatus)
{
    enum class Outcome { handler, workId, errorBody, invalidToken, unexpected, serverError, network };
    struct Case
    {
        int status;
        QByteArray body;
        Outcome outcome;
        QJsonValue expected = {}; // handler value, work id or error body
    };
    const QByteArray notJson = R"(he said "hi" \ and left)";
    // The status is sorted first, then the body. An object under 200 or 201 goes to the handler,
    // and so does an empty 200 body, as an empty string. 202 gives a work id. Under 400, 401 or
    // 403 an object is needed: "Invalid token" inside one of its texts raises the token exception,
    // even nested as in the 403 row, and a 400 without it becomes the error body. Status 500 has
    // an exception of its own, while 404, 409 and 502 keep their number in a network exception.
    const Case cases[] = {
        { 200, R"({"a":1})", Outcome::handler, QJsonObject { { "a", 1 } } },
        { 201, R"({"a":1})", Outcome::handler, QJsonObject { { "a", 1 } } },
        { 200, "", Outcome::handler, QString() },
        // Every answer of the service is an object: anything else under a success status fails.
        { 200, notJson, Outcome::unexpected },
        { 201, R"({"tasks": [)", Outcome::unexpected },
        { 200, R"([1,"x"])", Outcome::unexpected },
        { 200, R"("text")", Outcome::unexpected },
        { 200, "42", Outcome::unexpected },
        { 202, R"({"eta":5,"work_id":"w-7"})", Outcome::workId, QStringLiteral("w-7") },
        { 202, "", Outcome::workId, QJsonValue::Undefined },
        { 202, R"({"eta":5})", Outcome::workId, QJsonValue::Undefined },
        { 400, R"({"email":["bad"]})", Outcome::errorBody,
          QJsonObject { { "email", QJsonArray { "bad" } } } },
        { 401, R"({"detail":"Invalid token."})", Outcome::invalidToken },
        { 403, R"({"outer":{"inner":["Token? Invalid token here"]}})", Outcome::invalidToken },
        { 401, "[]", Outcome::unexpected },
        { 400, "", Outcome::unexpected },
        { 200, "\xff\xfe{}", Outcome::unexpected },
        { 500, R"({"a":1})", Outcome::serverError },
        { 404, "", Outcome::network, 404 },
        { 502, "", Outcome::network, 502 },
        { 409, R"({"a":1})", Outcome::network, 409 },
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.status).arg(QString::fromUtf8(c.body)).toStdString());
        server->failNext(c.status, c.body);
        // A kind with the base hook.
        ResetPasswordRequest request(kEmail);
        std::optional<QJsonValue> handled;
        request.resultHandler = handler<QJsonValue>([&handled](QJsonValue value) { handled = value; });
        // Hides the fixture's run() and sends no token, so the token outcomes below follow from
        // the reply alone.
        const auto run = [&] { testing_support::await(request.exec(appInfo)); };

        switch (c.outcome) {
        case Outcome::handler:
            run();
            ASSERT_TRUE(handled.has_value());
            EXPECT_EQ(*handled, c.expected);
            break;
        case Outcome::workId:
            run();
            EXPECT_FALSE(handled.has_value());
            // Undefined marks a 202 from which no work id can be read: the request ends without an
            // id, a handler call or an exception.
            if (c.expected.isUndefined())
                EXPECT_FALSE(request.workId.has_value());
            else
                EXPECT_EQ(request.workId, c.expected.toString());
            break;
        case Outcome::errorBody:
            // This kind raises nothing for a protocol error: the body is left in the request for
            // the caller to read.
            run();
            EXPECT_FALSE(handled.has_value());
            EXPECT_EQ(request.errorBody, c.expected.toObject());
            break;
        case Outcome::invalidToken:
            EXPECT_THROW(run(), InvalidTokenException);
            break;
        case Outcome::unexpected:
            EXPECT_THROW(run(), UnexpectedReplyException);
            break;
        case Outcome::serverError:
            EXPECT_THROW(run(), InternalServerErrorException);
            EXPECT_FALSE(handled.has_value());
            break;
        case Outcome::network:
            // EXPECT_THROW would not hand over the exception, and the status it carries has to be
            // compared; another class escapes the catch and fails the test.
            try {
                run();
                ADD_FAILURE() << "no exception";
            } catch (const NetworkErrorException &error) {
                EXPECT_EQ(error.statusCode(), c.expected.toInt());
            }
            break;
        }
    }
}

TEST_F(CloudTest, RefusedDataFileAndTimeRequestsFail)
{
    // For these kinds a refusal is an exception and not an error body, which ResetPasswordRequest
    // would keep quietly. A caller after data or a link thus cannot take a refusal for a finished
    // request.
    const RequestFactory kinds[] = {
        make<GetDataRequest>(),
        make<GetDeltaRequest>(QDateTime::currentDateTime()),
        make<AsyncGetRequest>(QStringLiteral("w")),
        make<GetObjectRequest>(QStringLiteral("task"), QStringLiteral("t")),
        make<GetTimeRequest>(),
        make<GetUploadUrlRequest>(QStringLiteral("a")),
        make<GetDownloadUrlRequest>(QStringLiteral("a")),
        make<GetPublicUrlRequest>(QStringLiteral("a")),
        make<SaveMetadataRequest>(metadataRecord()),
    };
    for (const RequestFactory &factory : kinds) {
        for (const int status : { 400, 401, 403 }) {
            std::unique_ptr<ApiRequest> request = factory();
            SCOPED_TRACE(request->endpoint().toStdString() + " " + std::to_string(status));
            request->token = token;
            bool handled = false;
            request->resultHandler = handler<QJsonValue>([&handled](QJsonValue) { handled = true; });
            // The text does not speak of an invalid token, so the network exception with the
            // status is due; the second reply below differs only in that text.
            server->failNext(status, R"({"detail":"Not allowed."})");
            try {
                testing_support::await(request->exec(appInfo));
                ADD_FAILURE() << "a refusal passed for a success";
            } catch (const NetworkErrorException &error) {
                EXPECT_EQ(error.statusCode(), status);
            }
            EXPECT_FALSE(handled);

            // Built anew, so nothing of the failed run carries over. It is given no token, yet the
            // reply's text alone decides the exception.
            request = factory();
            server->failNext(status, R"({"detail":"Invalid token."})");
            EXPECT_THROW(testing_support::await(request->exec(appInfo)), InvalidTokenException);
        }
    }
}

TEST_F(CloudTest, ProtocolErrorHooksRaiseTheAccountExceptions)
{
    struct Case
    {
        const char *name;
        RequestFactory make;
        int status;
        QByteArray body;
        const std::type_info *expected;
    };
    const auto login = make<LoginRequest>(kEmail, kPassword);
    const auto registration = make<RegistrationRequest>(kEmail, kPassword);
    const auto changeEmail = make<ChangeEmailRequest>(QStringLiteral("bob@example.org"));
    const auto importLegacy = make<ImportLegacyDataRequest>(kEmail, kPassword);
    // The same reply means different things to different kinds. "Invalid token." is wrong
    // credentials for a login but an invalid token for a change of e-mail or password. A login
    // reply with both texts counts as an unknown e-mail, so that text outranks the password one.
    // Registration takes a 400 it does not recognise for an existing user. The legacy import goes
    // by the status: 401 blames the e-mail and 403 the password, even though the 403 body holds
    // the token text.
    const Case cases[] = {
        { "login, both texts", login, 400,
          R"({"e":["The password is incorrect","This email is not registered"]})",
          &typeid(IncorrectEmailException) },
        { "login, password", login, 400, R"({"e":["The password is incorrect"]})",
          &typeid(IncorrectPasswordException) },
        { "login, invalid token", login, 403, R"({"detail":"Invalid token."})",
          &typeid(IncorrectCredentialsException) },
        { "registration, taken", registration, 400,
          R"({"email":["A user is already registered with this e-mail address."]})",
          &typeid(EmailAlreadyExistsException) },
        { "registration, short", registration, 400,
          R"({"password1":["This password is too short. It must contain at least 3 characters."]})",
          &typeid(PasswordIsTooShortException) },
        { "registration, other", registration, 400, R"({"x":1})", &typeid(UserAlreadyExistsException) },
        { "change e-mail, token", changeEmail, 401, R"({"detail":"Invalid token."})",
          &typeid(InvalidTokenException) },
        { "change e-mail, taken", changeEmail, 400,
          R"({"new_email":["User with this email already exists."]})",
          &typeid(ThisEmailAlreadyExistsException) },
        { "change e-mail, other", changeEmail, 400, R"({"new_email":["Enter a valid email address."]})",
          &typeid(IncorrectCredentialsException) },
        { "change password, refused", make<ChangePasswordRequest>(QStringLiteral("x")), 400, R"({"a":1})",
          &typeid(IncorrectCredentialsException) },
        { "change password, token", make<ChangePasswordRequest>(QStringLiteral("x")), 401,
          R"({"detail":"Invalid token."})", &typeid(InvalidTokenException) },
        { "delete account, refused", make<DeleteAccountRequest>(), 403, R"({"a":1})",
          &typeid(IncorrectCredentialsException) },
        { "reset, refused", make<ResetPasswordRequest>(kEmail), 400, R"({"email":["unknown"]})", nullptr },
        { "check legacy, refused", make<CheckLegacyUserRequest>(kEmail, kPassword), 400, R"({"a":1})",
          nullptr },
        { "import legacy, 400", importLegacy, 400, R"({"a":1})", &typeid(ImportRefusedException) },
        { "import legacy, 401", importLegacy, 401, R"({"a":1})", &typeid(IncorrectEmailException) },
        { "import legacy, 403 with token text", importLegacy, 403, R"({"detail":"Invalid token."})",
          &typeid(IncorrectPasswordException) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->failNext(c.status, c.body);
        std::unique_ptr<ApiRequest> request = c.make();
        request->token = token;
        // Compares the exact class: EXPECT_THROW would also accept one derived from the expected
        // class.
        const std::type_info *actual = raised([&] { testing_support::await(request->exec(appInfo)); });
        EXPECT_EQ(nameOf(actual), nameOf(c.expected));
    }
}

TEST_F(CloudTest, AccountRequestsAgainstTheService)
{
    // No canned reply here: the service checks the password itself, and the login reply carries
    // the token of the account made in SetUp.
    LoginRequest login(kEmail, kPassword);
    QJsonValue reply;
    login.resultHandler = handler<QJsonValue>([&reply](QJsonValue value) { reply = value; });
    testing_support::await(login.exec(appInfo));
    EXPECT_EQ(reply.toObject().value("key").toString(), token);

    LoginRequest wrong(kEmail, QStringLiteral("nope"));
    EXPECT_THROW(testing_support::await(wrong.exec(appInfo)), IncorrectPasswordException);

    RegistrationRequest taken(kEmail, kPassword);
    EXPECT_THROW(testing_support::await(taken.exec(appInfo)), EmailAlreadyExistsException);

    server->addLegacyAccount(QStringLiteral("old@example.org"), QStringLiteral("pw"));
    CheckLegacyUserRequest check(QStringLiteral("old@example.org"), QStringLiteral("pw"));
    check.resultHandler = handler<QJsonValue>([&reply](QJsonValue value) { reply = value; });
    testing_support::await(check.exec(appInfo));
    EXPECT_TRUE(CheckLegacyUserRequest::legacyStatus(reply));
    // A text "true" does not count: the status has to be a JSON boolean.
    EXPECT_FALSE(CheckLegacyUserRequest::legacyStatus(QJsonObject { { "legacy_status", "true" } }));
}

TEST_F(CloudTest, UploadProtocolErrorReachesBothHandlersInOrder)
{
    // Both handlers write to one list with their own prefix, so a single comparison shows the
    // order, the number of calls and the body each was given.
    QStringList calls;
    const QJsonObject errorBody { { "tasks",
                                    QJsonArray { QJsonObject { { "error", 7 }, { "uuid", "t1" } } } } };
    SendDataRequest upload(uploadWithOneTask());
    upload.resultHandler = handler<QJsonValue>([&calls](QJsonValue body) {
        calls << QStringLiteral("result ") +
                QString::fromUtf8(QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact));
    });
    upload.errorHandler = handler<QJsonObject>([&calls](QJsonObject body) {
        calls << QStringLiteral("error ") +
                QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
    });
    // Part of an upload may have been accepted when a 400 comes back, so the result handler gets
    // the body too, before the error handler.
    server->failNext(400, QJsonDocument(errorBody).toJson(QJsonDocument::Compact));
    run(upload);
    const QString text = QString::fromUtf8(QJsonDocument(errorBody).toJson(QJsonDocument::Compact));
    EXPECT_EQ(calls, (QStringList { QStringLiteral("result ") + text, QStringLiteral("error ") + text }));

    calls.clear();
    SendDataRequest refused(uploadWithOneTask());
    // The handler is copied, so a call would show up in the same `calls`; the token exception has
    // to come instead of it.
    refused.errorHandler = upload.errorHandler;
    server->failNext(401, R"({"detail":"Invalid token."})");
    EXPECT_THROW(run(refused), InvalidTokenException);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(CloudTest, AnEmptyUploadSendsNothing)
{
    // Braces are needed: with parentheses this would declare a function named `upload` instead of
    // creating a request.
    SendDataRequest upload { OrderedJsonObject() };
    bool handled = false;
    upload.resultHandler = handler<QJsonValue>([&handled](QJsonValue) { handled = true; });
    run(upload);
    // With nothing to upload exec() ends without reaching the server, and the handler is not
    // called either, so a caller cannot use it as a sign of completion.
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_FALSE(handled);
}

TEST_F(CloudTest, DiagnosticReportBodies)
{
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0, 450)));
    // Bodies of the requests being reported. The passwords in them give the checks in the loop
    // something to find if a report copied a whole body.
    const QJsonObject loginBody { { "username", kEmail }, { "password", kPassword } };
    const QJsonObject registrationBody {
        { "username", kEmail }, { "email", kEmail }, { "password1", kPassword }, { "password2", kPassword }
    };
    const QJsonObject pollBody { { "work_id", "w9" } };
    const QJsonObject repeated { { "tasks", QJsonArray {} } };
    struct Case
    {
        DiagnosticType type;
        DiagnosticData data;
        // The text after request_url, whose value depends on the server's origin and is put in
        // front when comparing.
        QByteArray expected;
    };
    const QString url = server->origin() + QStringLiteral("/api/v1/auth/login/");
    // server_response depends on the type: 500 for serverChoked, 202 for asyncWorkFailed, and for
    // sameBody the repeated body itself, or no such key when there is none. From the reported
    // request the user name, the e-mail and the work id are taken over, with email before username
    // in the registration row.
    const Case cases[] = {
        { DiagnosticType::serverChoked,
          { url, loginBody, std::nullopt },
          R"("platform":"windows","version":"2.11.5","issue_datetime":"2024-03-05T09:00:00Z","user":"ann@example.org","server_response":500,"username":"ann@example.org"})" },
        { DiagnosticType::serverChoked,
          { url, registrationBody, std::nullopt },
          R"("platform":"windows","version":"2.11.5","issue_datetime":"2024-03-05T09:00:00Z","user":"ann@example.org","server_response":500,"email":"ann@example.org","username":"ann@example.org"})" },
        { DiagnosticType::asyncWorkFailed,
          { url, pollBody, std::nullopt },
          R"("platform":"windows","version":"2.11.5","issue_datetime":"2024-03-05T09:00:00Z","user":"ann@example.org","server_response":202,"work_id":"w9"})" },
        { DiagnosticType::sameBody,
          { url, std::nullopt, repeated },
          R"("platform":"windows","version":"2.11.5","issue_datetime":"2024-03-05T09:00:00Z","user":"ann@example.org","server_response":{"tasks":[]}})" },
        { DiagnosticType::sameBody,
          { url, std::nullopt, std::nullopt },
          R"("platform":"windows","version":"2.11.5","issue_datetime":"2024-03-05T09:00:00Z","user":"ann@example.org"})" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(diagnosticTypeName(c.type).toStdString());
        // The token goes in through the constructor, so exec() sends the header without the caller
        // setting `token`.
        DiagnosticRequest report(c.type, c.data, token, kEmail);
        testing_support::await(report.exec(appInfo));
        const fake_cloud::RecordedRequest sent = lastRequest();
        EXPECT_EQ(QString::fromUtf8(sent.body),
                  QStringLiteral("{\"request_url\":\"") + url + QStringLiteral("\",") +
                      QString::fromUtf8(c.expected));
        EXPECT_FALSE(sent.body.contains(kPassword.toUtf8()));
        EXPECT_FALSE(sent.body.contains(token.toUtf8()));
        EXPECT_EQ(sent.header("authorization"), "Token " + token.toUtf8());
    }
    // CloudTest::TearDown does not touch the clock, so the fixed time is undone here.
    Clock::reset();
    // One report for each row; positions 0, 2 and 3 are the first of each type. ASSERT keeps at()
    // within the list.
    ASSERT_EQ(server->diagnostics().size(), 5);
    EXPECT_EQ(server->diagnostics().first().kind, "server_choked");
    EXPECT_EQ(server->diagnostics().at(2).kind, "async_failed");
    EXPECT_EQ(server->diagnostics().at(3).kind, "repeating_same_mistakes");

    // These two types need both a login and a token. Here the token is given and the login is not,
    // and the constructor itself throws, before anything is sent.
    for (const DiagnosticType type : { DiagnosticType::sameBody, DiagnosticType::asyncWorkFailed }) {
        try {
            DiagnosticRequest report(type, DiagnosticData { url, std::nullopt, std::nullopt }, token,
                                     std::nullopt);
            ADD_FAILURE() << "created without a login";
        } catch (const LoginAndTokenRequiredError &error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("User login and auth token are required for this type DiagnosticType.") +
                          diagnosticTypeName(type));
        }
    }
    // A serverChoked report may be made signed out: the failing request can be the login itself,
    // as in the bodies above.
    EXPECT_NO_THROW(DiagnosticRequest(DiagnosticType::serverChoked,
                                      DiagnosticData { url, std::nullopt, std::nullopt }, std::nullopt,
                                      std::nullopt));
}
