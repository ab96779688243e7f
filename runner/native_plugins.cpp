/*
 * Keeps one named child object per plug-in, so Qt's object tree is the whole registry: lookup,
 * listing and ownership all go through the children.
 */
#include "runner/native_plugins.h"

NativePluginRegistry::NativePluginRegistry(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("NativePluginRegistry"));
}

QObject *NativePluginRegistry::registrarForPlugin(const QString &name)
{
    // A repeated name returns the existing child, so registering twice adds no duplicate and
    // leaves the order unchanged.
    if (QObject *existing = findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return existing;
    auto *registrar = new QObject(this);
    registrar->setObjectName(name);
    return registrar;
}

QStringList NativePluginRegistry::pluginNames() const
{
    QStringList names;
    for (const QObject *registrar : children())
        names.append(registrar->objectName());
    return names;
}

void registerNativePlugins(NativePluginRegistry &registry)
{
    for (const char *name : nativePluginNames)
        registry.registrarForPlugin(QString::fromLatin1(name));
}
