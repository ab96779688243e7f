/*
 * Adds to the command fixture a sound recorder, helpers that store titled contexts and folders,
 * and direct SQL reads of what was stored. A test saves the parents it needs, runs an editor over
 * `editorServices`, then checks the rows and the recorded sounds.
 */
#pragma once

#include "commands_fixture.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/presentation/sound/sound_effect.h"
#include "features/edit/context/object_editor_dependencies.h"

// The context, folder and checklist editors over a fresh database, their sounds recorded.
class SmallEditorsTest : public CommandsTest
{
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        // The player is static and outlives the test, and this handler captures the fixture, so
        // TearDown has to take it out again.
        SoundEffect::setPlayer([this](const QString &path) { sounds.append(path); });
    }
    void TearDown() override
    {
        SoundEffect::setPlayer({});
        CommandsTest::TearDown();
    }

    // The title is the uuid in capitals, so "home" is stored as "HOME" and a test can tell the two
    // apart. Without `parent` the context has no parent.
    QVContext titledContext(const QString &uuid, std::optional<QString> parent = std::nullopt,
                            bool synced = false)
    {
        QVContext value = object<QVContext>(uuid);
        value.title = uuid.toUpper();
        value.parentUuid = parent;
        value.isSynced = synced;
        return save(value);
    }
    QVFolder titledFolder(const QString &uuid, std::optional<QString> parent = std::nullopt,
                          bool synced = false)
    {
        QVFolder value = object<QVFolder>(uuid);
        value.title = uuid.toUpper();
        value.parentUuid = parent;
        value.isSynced = synced;
        return save(value);
    }
    // The stored parent row id of an object, as text ("" for NULL).
    QString parentIdOf(const QString &table, const QString &uuid)
    {
        // The column holds the parent's row id, not its uuid.
        const QVariant id =
            scalar(QStringLiteral("SELECT parent_id FROM \"%1\" WHERE uuid = '%2'").arg(table, uuid));
        return id.isNull() ? QString() : id.toString();
    }
    qint64 count(const QString &table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toLongLong();
    }

    ObjectEditorDependencies editorServices { .commands = services, .settings = settings };
    QStringList sounds;
};
