#include "support/sync_fixture.h"

using testing_support::await;

// A second edit in the same second as the one being uploaded is not marked synchronised with it:
// it goes out with the next run, and the download overlap does not bring the first edit back over it.
TEST_F(SyncTest, ASecondEditInTheSameSecondDuringTheUploadIsSentNextTime)
{
    const QVProject project = newProject(QStringLiteral("Home"));
    a->save(project);
    const QVTask task = newTask(QStringLiteral("Pay rent"), project.uuid);
    a->save(task);
    a->sync();
    b->sync();

    QVTask first = edited(*a->get<QVTask>(task.uuid));
    first.title = QStringLiteral("first");
    a->save(first);
    bool edited_ = false;
    server->setRequestHook([&](const fake_cloud::RecordedRequest &request) {
        if (edited_ || request.method != "POST" || request.path != QStringLiteral("/api/v1/"))
            return;
        edited_ = true;
        QVTask second = *a->get<QVTask>(task.uuid);
        second.title = QStringLiteral("second");
        second.isSynced = false;
        a->save(second); // the same change date: the same second
    });
    a->sync();
    server->setRequestHook({});
    ASSERT_TRUE(edited_);
    EXPECT_FALSE(a->get<QVTask>(task.uuid)->isSynced);

    a->sync();
    b->sync();
    EXPECT_EQ(a->get<QVTask>(task.uuid)->title, QStringLiteral("second"));
    EXPECT_EQ(b->get<QVTask>(task.uuid)->title, QStringLiteral("second"));
    expectConverged();
}
