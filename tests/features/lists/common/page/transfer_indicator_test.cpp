// The transfer indicators of attachment rows and image tiles.
#include "core/domain/model/resource_file_container.h"
#include "core/presentation/widgets/cloud_indicator.h"
#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/file_list_item.h"
#include "features/lists/common/list_items_factory.h"

#include <QtCore/QHash>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A transfer source whose state the tests write directly into its fields. Changing a field tells
// nobody; listeners learn of it only through announce().
class IndicatorTransfers : public CloudTransferSource
{
public:
    QHash<QString, double> downloads;
    std::optional<std::pair<QString, double>> upload;

    std::optional<double> downloadProgress(const QString &name) const override
    {
        // A name that is not in the map gives no value, which differs from a download at 0.0. A
        // plain value() would return 0.0 for both.
        if (!downloads.contains(name))
            return std::nullopt;
        return downloads.value(name);
    }
    std::optional<std::pair<QString, double>> uploadProgress() const override { return upload; }
    void announce() { Q_EMIT changed(); }
};

class TransferIndicatorTest : public ::testing::Test
{
protected:
    std::shared_ptr<IndicatorTransfers> transfers = std::make_shared<IndicatorTransfers>();
};

TEST_F(TransferIndicatorTest, ShowsTheTransferOfThisVeryFileElseAnArrow)
{
    transfers->downloads = { { u"b.png"_s, 0.4 }, { u"c.png"_s, 0.0 } };
    transfers->upload = std::pair(u"u.png"_s, 0.25);
    using State = CloudIndicator::State;
    // The queued "c.png" at 0.0 must look like "a.png", which has no transfer: progress shows only
    // once it is above zero. A local file without a running upload is the one case with the second
    // field set.
    const struct
    {
        const char *name;
        bool missing;
        const char *file;
        State expected;
    } cases[] = {
        { "only in the cloud", true, "a.png", State {} },
        { "download just queued", true, "c.png", State {} },
        { "downloading", true, "b.png", State { 0.4, false, true } },
        { "waiting for upload", false, "a.png", State { std::nullopt, true, false } },
        { "uploading", false, "u.png", State { 0.25, false, true } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The state is worked out by a static function from the file's name and the source, so no
        // widget is needed.
        EXPECT_EQ(FileListItem::transferState(c.missing, QString::fromLatin1(c.file), transfers.get()),
                  c.expected);
    }
}

TEST_F(TransferIndicatorTest, AFileRowShowsItsIndicatorOnlyUntilTheFileIsLocalAndUploaded)
{
    auto row = [](bool isLocal, bool isSynced) {
        auto container = std::make_shared<ResourceFileContainer>();
        // The two names differ on purpose: the download announced below is found under "abc.pdf",
        // the original name, and not under the title shown.
        container->fileData.fileName = u"Plan.pdf"_s;
        container->fileData.originalFileName = u"abc.pdf"_s;
        container->isLocal = isLocal;
        container->resource =
            QVResource(QVResourceType::file, QDateTime::currentDateTimeUtc(), QString(), {});
        container->resource->isSynced = isSynced;
        auto file = std::make_shared<FileItemInfo>();
        file->title = u"Plan.pdf"_s;
        file->data = container;
        return file;
    };
    std::unique_ptr<QWidget> done(
        ListItemsFactory::file(row(true, true), {}, {}, {}, {}, {}, transfers.get()));
    // Local and synced: nothing is left to transfer, so the row has no indicator at all.
    EXPECT_EQ(static_cast<FileListItem *>(done.get())->transferIndicator(), nullptr);

    std::unique_ptr<QWidget> remote(
        ListItemsFactory::file(row(false, true), {}, {}, {}, {}, {}, transfers.get()));
    CloudIndicator *indicator = static_cast<FileListItem *>(remote.get())->transferIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->overlay(), CloudIndicator::Overlay::downArrow);
    transfers->downloads = { { u"abc.pdf"_s, 0.5 } };
    // Without the signal the indicator would keep its arrow. The new overlay is checked right
    // after it, with no wait in between.
    transfers->announce();
    EXPECT_EQ(indicator->overlay(), CloudIndicator::Overlay::percentage);
}

} // namespace
