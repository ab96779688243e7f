/*
 * Gives a test its own settings in a temporary folder and puts three environment variables back
 * afterwards. SetUp reads them before the test can call configure, so TearDown restores what was
 * there before the test, by position in m_saved.
 */
#pragma once

#include "core/data/ai/perplexity_ai_client.h"
#include "core/data/settings/sp_app_settings.h"
#include "support/test_support.h"

#include <QtCore/QByteArray>
#include <gtest/gtest.h>

#include <memory>

// Settings in a temporary folder and the answer service's host and key set for the test.
class AiSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = std::make_shared<SpAppSettings>(folder.path());
        testing_support::await(settings->init());
        m_saved = { qgetenv("QV_AI_ORIGIN"), qgetenv("QV_AI_KEY"), qgetenv("QV_ALLOW_LOOPBACK_HTTP") };
    }
    void TearDown() override
    {
        restore("QV_AI_ORIGIN", m_saved[0]);
        restore("QV_AI_KEY", m_saved[1]);
        restore("QV_ALLOW_LOOPBACK_HTTP", m_saved[2]);
    }
    static void configure(const QString &origin, const QString &key)
    {
        qputenv("QV_AI_ORIGIN", origin.toUtf8());
        qputenv("QV_AI_KEY", key.toUtf8());
        qputenv("QV_ALLOW_LOOPBACK_HTTP", "1");
    }

    testing_support::TempFolder folder;
    std::shared_ptr<SpAppSettings> settings;

private:
    static void restore(const char *name, const QByteArray &value)
    {
        // qgetenv returns an empty array for an unset variable and for an empty one, so both end
        // up unset.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QList<QByteArray> m_saved;
};
