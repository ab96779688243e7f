#pragma once

#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/sound/sound_effect.h"
#include "daily_plan_fixture.h"
#include "features/lists/common/list_object_actions.h"
#include "internal/object_list_wiring.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include <algorithm>
#include <memory>
#include <vector>

// Records the row actions and broadcasts the change the stored actions would, of `broadcastType`.
class RecordingActions : public ListObjectActions
{
public:
    explicit RecordingActions(std::shared_ptr<DataChangeNotifier> changes_)
        : changes(std::move(changes_))
    { }

    QCoro::Task<> deleteObject(ListItemRef item) override { co_await changed("delete " + item->uuid); }
    QCoro::Task<> toggleCompletion(ListItemRef item, std::optional<QDateTime> date) override
    {
        co_await changed("complete " + item->uuid + " " + (date ? date->toString(Qt::ISODate) : QString()));
    }
    QCoro::Task<> toggleFavorite(ListItemRef item) override { co_await changed("favorite " + item->uuid); }
    QCoro::Task<> toggleRepetitionSkipped(QString uuid, bool, QDateTime date) override
    {
        co_await changed("skip " + uuid + " " + date.toString(Qt::ISODate), QVObjectType::event);
    }
    QCoro::Task<> changeEndDate(ListItemRef, QDateTime) override { co_return; }
    QCoro::Task<> changeStatus(ListItemRef item, QVObjectStatus status) override
    {
        co_await changed("status " + item->uuid + " " + enumName(status));
    }

    QStringList calls;

private:
    std::shared_ptr<DataChangeNotifier> changes;
    QCoro::Task<> changed(QString call, QVObjectType type = QVObjectType::task)
    {
        calls.append(call);
        changes->notify(DataChange(type));
        co_return;
    }
};

// Ends a holder the way its screen does: `dispose` lets a read still running finish first.
struct DisposeHolder
{
    template<typename Holder> void operator()(Holder *holder) const { holder->dispose(); }
};
template<typename Holder> using HolderPtr = std::unique_ptr<Holder, DisposeHolder>;

// The daily plan's database with a project "garden" and the sounds recorded.
class ProjectListsTest : public DailyPlanTest
{
protected:
    void SetUp() override
    {
        DailyPlanTest::SetUp();
        SoundEffect::setPlayer([this](const QString &sound) { sounds.append(sound); });
    }
    void TearDown() override
    {
        // A holder still reading (a broadcast at the end of a test) must not outlive the database.
        EXPECT_TRUE(disposedHoldersGone());
        SoundEffect::setPlayer({});
        DailyPlanTest::TearDown();
    }

    // Whether every holder of `makeHolder` that was let go has finished and been deleted. Outside
    // a running event loop the deferred deletes are delivered by hand.
    bool disposedHoldersGone()
    {
        return testing_support::waitUntil([this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return std::all_of(m_holders.begin(), m_holders.end(), [](const auto &h) { return h.isNull(); });
        });
    }

    // A holder owned by the test and disposed when it goes.
    template<typename Holder, typename... Args> HolderPtr<Holder> makeHolder(Args &&...args)
    {
        HolderPtr<Holder> holder(new Holder(std::forward<Args>(args)...));
        m_holders.emplace_back(holder.get());
        return holder;
    }

    static ObjectListDependencies listDependencies() { return ObjectListWiring::dependencies(); }

    qint64 project(const QString &uuid, ColumnMap extra = {})
    {
        return object(QStringLiteral("Project"), uuid, extra);
    }
    qint64 folderRow(const QString &uuid, ColumnMap extra = {})
    {
        return object(QStringLiteral("Folder"), uuid, extra);
    }
    // A task of the project `parent`.
    qint64 taskIn(const QString &parent, const QString &uuid, ColumnMap extra = {})
    {
        extra.insert(QStringLiteral("parent_id"), ref(QStringLiteral("Project"), parent));
        return task(uuid, extra);
    }
    static ColumnMap with(ColumnMap a, const ColumnMap &b)
    {
        for (const auto &[key, value] : b)
            a.insert(key, value);
        return a;
    }
    static ColumnMap completed() { return { { QStringLiteral("state"), 2 } }; }
    static ColumnMap inFolder(const QString &folder)
    {
        return { { QStringLiteral("parent_id"), ref(QStringLiteral("Folder"), folder) } };
    }

    template<typename Holder> static void settle(Holder &holder)
    {
        ASSERT_TRUE(testing_support::waitUntil([&] { return !holder.isBusy(); }));
    }

    QStringList sounds;

private:
    std::vector<QPointer<QObject>> m_holders;
};
