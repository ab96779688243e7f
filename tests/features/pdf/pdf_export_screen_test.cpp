/*
 * Drives the export screen as a user would: it opens for a route's list type and arguments, shows
 * the generated document, and saves it through the share action. The screen gets a generate
 * callback that leads to the fixture's PdfExportManager, so real documents are made from seeded
 * rows. Generation, saving and dialogs finish later than the calls that start them, so each result
 * is polled with waitUntil() before it is checked.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/widgets/file_dialogs.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "features/pdf/pdf_export_screen.h"
#include "pdf_fixture.h"
#include "support/window_input.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtPdf/QPdfDocument>

using testing_support::waitUntil;

namespace {

class PdfExportScreenTest : public PdfTest
{
protected:
    PdfExportBody::Generate generate()
    {
        // Copies the shared pointer into the closure, so the manager stays alive for as long as
        // the screen holds the callback.
        return [manager = manager](PdfListType type, QStringList arguments) {
            return manager->generatePdf(type, std::move(arguments));
        };
    }
};

TEST_F(PdfExportScreenTest, TheScreenPreviewsTheDocumentOfTheRoutesListAndSavesItAsAFile)
{
    project("garden", { { QStringLiteral("memo"), QStringLiteral("Raised beds by the south fence") } });
    const qint64 dig =
        taskIn("garden", "Dig the beds", { { QStringLiteral("end_date"), wallClock(at(4, 18)) } });
    link(QStringLiteral("Task"), dig, { "priority1" });
    taskIn("garden", "Buy seeds",
           { { QStringLiteral("memo"), QStringLiteral("Tomatoes, beans, courgettes") },
             { QStringLiteral("favorite"), 1 },
             { QStringLiteral("end_date"), wallClock(at(5, 18)) } });
    taskIn("garden", "Sharpen the spade");
    taskIn("garden", "Order soil", completed());

    // The upper-case route name also covers the matching without regard to case, which must give
    // PdfListType::project.
    PdfExportScreen screen(QStringLiteral("PROJECT"), { QStringLiteral("garden") }, generate());
    screen.resize(800, 1000);
    screen.show();
    // The content has to exist before it can be searched for the body.
    screen.ensureBuilt();
    auto *body = screen.content()->findChild<PdfExportBody *>();
    // The body may be a child of the content or the content itself, and findChild() does not
    // consider the object it is called on.
    if (!body)
        body = qobject_cast<PdfExportBody *>(screen.content());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->listType(), PdfListType::project);
    EXPECT_EQ(body->fileName(), "Project.pdf");
    ASSERT_TRUE(waitUntil([&] { return !body->isLoading(); }, 20000));
    EXPECT_TRUE(body->errorText().isEmpty()) << body->errorText().toStdString();
    EXPECT_EQ(body->document()->pageCount(), 1);
    // Lets pending work finish so that the screenshot shows the drawn page.
    testing_support::settle();
    // Creates the screenshot folder itself if needed, because saving an image does not create
    // folders.
    QDir(testing_support::screenshotFolder()).mkpath(QStringLiteral("."));
    EXPECT_TRUE(
        screen.grab().save(QDir(testing_support::screenshotFolder()).filePath("pdf_export_preview.png")));

    // Share: the file chosen in the save dialog receives the document's bytes.
    const QString target = folder.filePath(QStringLiteral("exported.pdf"));
    // Sets the answer of the next file dialog in advance, so it must come before share().
    FileDialogs::setNextPaths({ target });
    body->share();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); }));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), body->bytes());

    // A file that cannot be written is no silent loss: the user is told, with the path.
    const QString unwritable = folder.filePath(QStringLiteral("missing/exported.pdf"));
    FileDialogs::setNextPaths({ unwritable });
    body->share();
    RootNavigator *navigator = RootNavigator::of(screen.window());
    MessageDialog *message = nullptr;
    // The dialog appears some time after share(), and there may be no top route until then, hence
    // the null check.
    ASSERT_TRUE(waitUntil([&] {
        message = navigator->topRoute() ? navigator->topRoute()->findChild<MessageDialog *>() : nullptr;
        return message != nullptr;
    }));
    EXPECT_EQ(message->title(), translate(QStringLiteral("export_error_title")));
    EXPECT_TRUE(message->message().contains(QDir::toNativeSeparators(unwritable)))
        << message->message().toStdString();
    window_input::key(screen.window(), Qt::Key_Escape);
    // An empty top route shows that Escape has closed the message.
    EXPECT_TRUE(waitUntil([&] { return navigator->topRoute() == nullptr; }));
}

TEST_F(PdfExportScreenTest, AFailureIsShownInPlaceOfThePages)
{
    // The day is valid but "7" is no view type, so generation fails.
    PdfExportScreen screen(QStringLiteral("timeTracker"),
                           { QStringLiteral("2024-03-05T00:00:00"), QStringLiteral("7") }, generate());
    screen.show();
    screen.ensureBuilt();
    auto *body = qobject_cast<PdfExportBody *>(screen.content());
    if (!body)
        body = screen.content()->findChild<PdfExportBody *>();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !body->isLoading(); }, 20000));
    // In the user's language; the cause goes to the log.
    EXPECT_EQ(body->errorText(), translate(QStringLiteral("pdf_not_made")));
    // Guards against a missing translation: showing the bare key would not count as a message.
    EXPECT_NE(body->errorText(), QStringLiteral("pdf_not_made"));
    EXPECT_TRUE(body->bytes().isEmpty());
}

} // namespace
