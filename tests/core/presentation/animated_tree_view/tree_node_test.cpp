/*
 * Tests the tree nodes in their keyed and indexed flavours: paths and lookup, adding and removing
 * children, error texts, and the two ways a change is announced. Listeners run inside the mutating
 * call, from the changed node up to the root. Events are queued and reach the root's streams when
 * the event loop runs, so tests call deliverEvents before they expect entries in a log. Where an
 * error's text matters, the test catches the exception itself.
 */
#include "core/presentation/animated_tree_view/node_exceptions.h"
#include "tree_fixtures.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUuid>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace tree_fixtures;

namespace {

void deliverEvents()
{
    QCoreApplication::processEvents();
}

// Every event of a root, as text, in the order received.
struct EventLog
{
    QStringList entries;

    // The node has to be a root, since other nodes refuse to give out their streams. A keyed root
    // has no stream of inserts, so withInserts is false for it. The callbacks keep this log's
    // address, so the log must outlive any delivery.
    void attach(IListenableNode &root, bool withInserts)
    {
        root.addedNodes().listen(
            [this](const NodeAddEvent &e) { entries.append("add " + e.items.first()->key()); });
        root.removedNodes().listen(
            [this](const NodeRemoveEvent &e) { entries.append("remove " + e.keys.first()->key()); });
        if (withInserts) {
            root.insertedNodes().listen([this](const NodeInsertEvent &e) {
                entries.append("insert " + e.items.first()->key() + " @" + QString::number(e.index));
            });
        }
    }
};

} // namespace

TEST(TreeNodeTest, PathsLevelsAndRootOfBothFlavours)
{
    for (const NodePtr &root : { NodePtr(keyed("a(b(c))")), NodePtr(indexed("a(b(c))")) }) {
        // A path joins the keys from the root down with dots, and the root's own key is "/". Level
        // counts the steps to the root, so c lies at 3.
        const NodePtr c = root->elementAt("/.a.b.c");
        EXPECT_EQ(root->path(), "/");
        EXPECT_EQ(root->level(), 0);
        EXPECT_TRUE(root->isRoot());
        EXPECT_EQ(root->childrenAsList().first()->path(), "/.a");
        EXPECT_EQ(root->childrenAsList().first()->level(), 1);
        EXPECT_EQ(c->path(), "/.a.b.c");
        EXPECT_EQ(c->level(), 3);
        EXPECT_EQ(c->root(), root);
        EXPECT_FALSE(c->isRoot());
    }
    // A keyed node made without a key gets a version-4 UUID.
    const auto anonymous = KeyedNode::create();
    EXPECT_EQ(QUuid::fromString(anonymous->key()).version(), QUuid::Random);
    EXPECT_NE(KeyedNode::create()->key(), anonymous->key());
}

TEST(TreeNodeTest, SplitToNodes)
{
    // A leading dot does not produce an empty first part, while the root's "/" is kept as a part
    // of its own.
    const struct
    {
        QString path;
        QStringList parts;
    } cases[] = {
        { "/.a.b", { "/", "a", "b" } },
        { ".a.b", { "a", "b" } },
        { "a", { "a" } },
        { "", {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(StringUtils::splitToNodes(c.path), c.parts) << c.path.toStdString();
}

TEST(TreeNodeTest, ElementAtResolvesPathsFromTheNode)
{
    // The search starts at the node asked, so the empty path gives that node, and the leading root
    // key may be left out.
    const struct
    {
        QString path;
        QString expectedPath;
    } cases[] = {
        { "", "/" },
        { "/", "/" },
        { "a", "/.a" },
        { ".a", "/.a" },
        { "/.a", "/.a" },
        { "/.a.b", "/.a.b" },
        // A part equal to the current node's key is skipped: the child a, not the grandchild a.
        { "/.a.a", "/.a" },
    };
    // The inner a gives the last case something to miss: "/" matches the root and is skipped, the
    // first a moves down, and the second equals the key of the node now reached and is skipped
    // too.
    for (const NodePtr &root : { NodePtr(keyed("a(b a(x))")), NodePtr(indexed("a(b a(x))")) }) {
        for (const auto &c : cases) {
            EXPECT_EQ(root->elementAt(c.path)->path(), c.expectedPath) << c.path.toStdString();
            EXPECT_EQ((*root)[c.path], root->elementAt(c.path));
        }
    }
}

TEST(TreeNodeTest, MissingPathPartThrowsWithItsMessage)
{
    const auto root = indexed("a(b)");
    try {
        // a is found and the search ends at x. The exception names the missing part and, as its
        // parent, the whole path asked for.
        root->elementAt("/.a.x.b");
        // Ends the test if the call returns normally; otherwise the checks in the handler would be
        // skipped unnoticed.
        FAIL() << "no exception";
    } catch (const NodeNotFoundException &e) {
        EXPECT_EQ(e.key(), "x");
        EXPECT_EQ(e.parentKey(), "/.a.x.b");
        EXPECT_EQ(e.message(), "The node <x> does not exist in the parent </.a.x.b>");
        EXPECT_EQ(e.toString(),
                  "NodeNotFoundException: The node <x> does not exist in the parent </.a.x.b>}");
    }
}

TEST(TreeNodeTest, DuplicateKeyFailsUnderAKeyedNodeAndShadowsUnderAnIndexedOne)
{
    const auto keyedRoot = keyed("a b");
    try {
        keyedRoot->add(KeyedNode::create("a"));
        FAIL() << "no exception";
    } catch (const DuplicateKeyException &e) {
        EXPECT_EQ(e.message(), "Key: a already exists. Please use unique strings as keys");
        EXPECT_EQ(e.toString(),
                  "DuplicateKeyException: Key: a already exists. Please use unique strings as keys}");
    }
    EXPECT_EQ(childKeys(keyedRoot), QStringList({ "a", "b" }));

    const auto indexedRoot = indexed("a b");
    const auto first = indexedRoot->elementAt("a");
    const auto second = IndexedItemNode::create("a", Item { "second" });
    indexedRoot->add(second);
    EXPECT_EQ(childKeys(indexedRoot), QStringList({ "a", "b", "a" }));
    EXPECT_EQ(indexedRoot->elementAt("a"), first);
    indexedRoot->remove(second); // removes the first child with the key
    ASSERT_EQ(childKeys(indexedRoot), QStringList({ "b", "a" }));
    // Comparing pointers shows which of the two nodes with key a was left: the very one passed to
    // remove.
    EXPECT_EQ(indexedRoot->childrenAsList().last(), second);
}

// A keyed node finds its children by going through them while they are few and through a table
// from 32 on: lookups, the duplicate check and removal agree on both sides of that number.
TEST(TreeNodeTest, KeyedChildrenAreFoundBelowAndAboveTheTableSize)
{
    // The counts lie on both sides of the limit and on it. With 32, removing one child and adding
    // one crosses it down and up again.
    for (const int count : { 3, 31, 32, 40 }) {
        SCOPED_TRACE(count);
        const auto root = KeyedNode::create("/");
        for (int i = 0; i < count; ++i)
            root->add(KeyedNode::create(QString::number(i)));
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(root->childWithKey(QString::number(i)), root->childrenAsList().at(i));
        EXPECT_EQ(root->childWithKey("none"), nullptr);
        EXPECT_THROW(root->add(KeyedNode::create(QString::number(count - 1))), DuplicateKeyException);
        EXPECT_EQ(root->length(), count);

        // Removal goes by key, so a fresh node with the same key will do.
        root->remove(KeyedNode::create("1"));
        EXPECT_EQ(root->childWithKey("1"), nullptr);
        EXPECT_EQ(root->length(), count - 1);
        EXPECT_EQ(root->childWithKey("0"), root->childrenAsList().first());
        root->add(KeyedNode::create("1"));
        EXPECT_EQ(root->childWithKey("1"), root->childrenAsList().last());
        EXPECT_EQ(root->elementAt("2")->key(), "2");
    }
}

TEST(TreeNodeTest, RemovingAnAbsentChild)
{
    // Keyed: the children stay, yet listeners are notified and the remove event goes out.
    const auto keyedRoot = keyed("a");
    EventLog keyedLog;
    keyedLog.attach(*keyedRoot, false);
    int notified = 0;
    keyedRoot->addListener([&] { ++notified; });
    keyedRoot->remove(KeyedNode::create("zz"));
    deliverEvents();
    EXPECT_EQ(childKeys(keyedRoot), QStringList({ "a" }));
    // Listeners have run by the time remove returns; only the event needs the event loop.
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(keyedLog.entries, QStringList({ "remove zz" }));

    // Indexed: fails, nobody is notified and nothing is emitted.
    const auto indexedRoot = indexed("a");
    EventLog indexedLog;
    indexedLog.attach(*indexedRoot, true);
    int indexedNotified = 0;
    indexedRoot->addListener([&] { ++indexedNotified; });
    try {
        // Throws before anything is announced, so the counter stays at 0 and the log empty.
        indexedRoot->remove(IndexedItemNode::create("zz"));
        FAIL() << "no exception";
    } catch (const NodeNotFoundException &e) {
        EXPECT_EQ(e.message(), "The node <zz> does not exist in the parent </>");
    }
    deliverEvents();
    EXPECT_EQ(childKeys(indexedRoot), QStringList({ "a" }));
    EXPECT_EQ(indexedNotified, 0);
    EXPECT_TRUE(indexedLog.entries.isEmpty());
}

TEST(TreeNodeTest, InsertOutsideTheChildListIsARangeError)
{
    const auto root = indexed("a b");
    // With two children the valid indices are 0 to 2: 2 appends, 0 puts the node in front, and 3
    // or -1 throws without adding.
    EXPECT_THROW(root->insert(3, IndexedItemNode::create("x")), std::out_of_range);
    EXPECT_THROW(root->insert(-1, IndexedItemNode::create("x")), std::out_of_range);
    root->insert(2, IndexedItemNode::create("x"));
    root->insert(0, IndexedItemNode::create("y"));
    EXPECT_EQ(childKeys(root), QStringList({ "y", "a", "b", "x" }));
}

TEST(TreeNodeTest, RemovedNodeKeepsItsFormerParentPathAndLevel)
{
    const auto root = indexed("a(b(c))");
    const NodePtr b = root->elementAt("a.b");
    const NodePtr c = root->elementAt("a.b.c");
    // Removing a node does not clear its parent pointer. b and the c below it go on reporting
    // their old place, so parent() cannot tell whether a node is still in the tree.
    root->elementAt("a")->remove(b);
    EXPECT_EQ(b->parent()->key(), "a");
    EXPECT_EQ(b->path(), "/.a.b");
    EXPECT_EQ(c->path(), "/.a.b.c");
    EXPECT_EQ(c->level(), 3);
}

TEST(TreeNodeTest, OnlyTheRootCanBeListenedTo)
{
    const auto root = indexed("a(b)");
    const auto child = std::dynamic_pointer_cast<IndexedItemNode>(root->elementAt("a.b"));
    const QString expected = "Listening to event stream is not allowed for non-root nodes. Event listeners "
                             "can only be attached to "
                             "the root nodes. Use the node.root getter to get the root node.\n\nException "
                             "occurred for node <b> with "
                             "parent <a>";
    try {
        // Asking for the stream already throws, before a listener is passed; the message names the
        // node and its parent.
        child->addedNodes();
        FAIL() << "no exception";
    } catch (const ActionNotAllowedException &e) {
        EXPECT_EQ(e.message(), expected);
        EXPECT_EQ(e.toString(), "ActionNotAllowedException:\n" + expected + "}");
    }
    EXPECT_THROW(child->removedNodes(), ActionNotAllowedException);
    EXPECT_THROW(child->insertedNodes(), ActionNotAllowedException);

    // Keyed nodes have no inserted-nodes stream, not even at the root.
    const auto keyedRoot = keyed("a");
    try {
        keyedRoot->insertedNodes();
        FAIL() << "no exception";
    } catch (const ActionNotAllowedException &e) {
        EXPECT_EQ(e.message(),
                  "The insertNodes stream is not allowedfor the ListenableNode. The index based "
                  "operations like 'insert' are not implemented in ListenableNode");
    }
}

TEST(TreeNodeTest, EventsOfAnyDepthArriveAtTheRootAfterTheMutatingCalls)
{
    const auto root = indexed("a(b)");
    EventLog log;
    log.attach(*root, true);
    const NodePtr a = root->elementAt("a");
    const NodePtr b = root->elementAt("a.b");

    // Lookup returns the general node pointer, so add and insert are reached through a cast to the
    // indexed type; remove needs none.
    std::dynamic_pointer_cast<IndexedItemNode>(b)->add(IndexedItemNode::create("c"));
    std::dynamic_pointer_cast<IndexedItemNode>(a)->insert(0, IndexedItemNode::create("d"));
    a->remove(b);
    root->add(IndexedItemNode::create("e"));
    // The events wait until control gets back to the event loop, so a caller can make several
    // changes first.
    EXPECT_TRUE(log.entries.isEmpty()) << "delivered before the calls returned";

    deliverEvents();
    EXPECT_EQ(log.entries, QStringList({ "add c", "insert d @0", "remove b", "add e" }));

    // A grafted node reports to the root of the tree it now belongs to.
    const auto other = indexed("x");
    // Adding x here gives it a new parent, so the later add of y climbs to this root and not to
    // the one x came from.
    root->add(other->elementAt("x"));
    std::dynamic_pointer_cast<IndexedItemNode>(root->elementAt("x"))->add(IndexedItemNode::create("y"));
    deliverEvents();
    EXPECT_EQ(log.entries.mid(4), QStringList({ "add x", "add y" }));
}

TEST(TreeNodeTest, KeyedEventsAndEventTexts)
{
    const auto root = keyed("a");
    QStringList texts;
    root->addedNodes().listen([&](const NodeAddEvent &e) { texts.append(e.toString()); });
    root->removedNodes().listen([&](const NodeRemoveEvent &e) { texts.append(e.toString()); });
    const auto b = KeyedNode::create("b");
    std::dynamic_pointer_cast<KeyedNode>(root->elementAt("a"))->add(b);
    root->elementAt("a")->remove(b);
    deliverEvents();
    const QString bText = "Node{children: {}, key: b, parent: a}";
    // b prints the same in both events: removal leaves its parent set, and the text is made at
    // delivery, when b has already been removed.
    EXPECT_EQ(texts,
              QStringList({ "NodeAddEvent{items: [" + bText + "]}",
                            "NodeRemoveEvent{keys: [" + bText + "], index: null}" }));
    // Keyed nodes print their children in braces, indexed ones in brackets. A node without a
    // parent prints null there.
    EXPECT_EQ(NodeInsertEvent({ IndexedItemNode::create("k") }, 2).toString(),
              "NodeInsertEvent{items: [IndexedNode{children: [], key: k, parent: null}], index: 2}");
    EXPECT_EQ(indexed("a(b)")->toString(),
              "IndexedNode{children: [IndexedNode{children: [IndexedNode{children: [], key: b, parent: a}], "
              "key: a, "
              "parent: /}], key: /, parent: null}");
}

TEST(TreeNodeTest, ChangeNotificationsRunFromTheNodeUpToTheRootBeforeAnyEvent)
{
    const auto root = indexed("a(b)");
    QStringList order;
    root->addedNodes().listen([&](const NodeAddEvent &) { order.append("event"); });
    for (const QString &path : { QString("/"), QString("a"), QString("a.b") }) {
        auto *node = dynamic_cast<IListenableNode *>(root->elementAt(path).get());
        // The path is captured by copy, because the loop variable is gone when the listener runs;
        // order is shared by reference.
        node->addListener([&order, path] { order.append(path); });
    }
    std::dynamic_pointer_cast<IndexedItemNode>(root->elementAt("a.b"))->add(IndexedItemNode::create("c"));
    // Checked before any event is delivered: all three listeners have run inside add, starting at
    // the changed node.
    EXPECT_EQ(order, QStringList({ "a.b", "a", "/" }));
    deliverEvents();
    EXPECT_EQ(order.last(), "event");
}

TEST(TreeNodeTest, DataNotifiesOnlyWhenTheValueChanges)
{
    const auto node = TreeNode<int>::create("n", 1);
    int notified = 0;
    node->dataHolder().addListener([&] { ++notified; });
    // An int can be compared, so setting 1 again is no change. Setting 2 and then clearing the
    // value are two changes.
    node->setData(1);
    EXPECT_EQ(notified, 0);
    node->setData(2);
    node->setData(std::nullopt);
    EXPECT_EQ(notified, 2);
    EXPECT_FALSE(node->data().has_value());

    // Records without value equality always count as a change.
    const auto itemNode = KeyedNode::create("i", Item { "x" });
    int itemNotified = 0;
    itemNode->dataNotifier().addListener([&] { ++itemNotified; });
    itemNode->setData(Item { "x" });
    EXPECT_EQ(itemNotified, 1);

    EXPECT_FALSE(node->isExpanded());
    node->setExpanded(true);
    EXPECT_TRUE(node->isExpanded());
}

TEST(TreeNodeTest, DisposeClosesTheChannelsAndReleasesListeners)
{
    const auto root = indexed("a");
    QStringList log;
    int notified = 0;
    root->addedNodes().listen([&](const NodeAddEvent &) { log.append("add"); });
    root->addListener([&] { ++notified; });
    root->dispose();
    // Adding after dispose does not throw; the stream and the listener just stay silent.
    root->add(IndexedItemNode::create("b"));
    deliverEvents();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(notified, 0);
}

TEST(TreeNodeTest, ListenerWithAContextStopsWithIt)
{
    const auto root = indexed("a");
    int received = 0;
    // Held by pointer so that it can be destroyed between the add, which queues the event, and its
    // delivery.
    auto context = std::make_unique<QObject>();
    root->addedNodes().listen(context.get(), [&](const NodeAddEvent &) { ++received; });
    root->add(IndexedItemNode::create("b"));
    context.reset(); // before delivery
    deliverEvents();
    EXPECT_EQ(received, 0);

    auto subscription = root->addedNodes().listen([&](const NodeAddEvent &) { ++received; });
    root->add(IndexedItemNode::create("c"));
    // Cancelling also stops an event that is already queued. The first listener went with its
    // context, so the count stays at 0 for both.
    subscription.cancel();
    deliverEvents();
    EXPECT_EQ(received, 0);
}
