#pragma once

#include "core/presentation/widgets/markdown_viewer.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class TapArea;

// Opens a cited address with the link opener; only web addresses are handed on.
void openCitation(const QString &url);

// An answer as markdown with raw HTML shown as text, no resources loaded, and each source tag k
// opening the k-th cited address.
class AiMarkdownViewer : public MarkdownViewer
{
    Q_OBJECT

public:
    AiMarkdownViewer(const QString &markdown, QStringList citations, QWidget *parent = nullptr);
    // Shows `prepared`, a document of `markdown` built off the UI thread.
    AiMarkdownViewer(std::shared_ptr<MarkdownDocument> prepared, const QString &markdown,
                     QStringList citations, QWidget *parent = nullptr);

    // What a tap on source tag `number` does.
    void tapSource(int number) const;

    // Remembered per width: the base viewer lays the whole answer out twice for every question,
    // and a long conversation asks each answer many times while its list grows.
    int heightForWidth(int width) const override;

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    // The viewer without its text: raw HTML as text, resources refused.
    AiMarkdownViewer(QStringList citations, QWidget *parent);

    QStringList m_citations;
    mutable QHash<int, int> m_heights;
};

// "Citations" and one row per cited address: its number in the source-tag colour and its domain.
class AiCitationsList : public QWidget
{
    Q_OBJECT

public:
    explicit AiCitationsList(const QStringList &citations, QWidget *parent = nullptr);

    // The host of `url` without its first "www.", or the whole text when it is no URI at all.
    static QString domainOf(const QString &url);
    const QList<TapArea *> &rows() const { return m_rows; }

private:
    QList<TapArea *> m_rows;
};

enum class AiSaveButtonState { ready, saved };

// 250 by 56: "Save to Files" with a save icon, or "Saved" with a check that ignores taps.
class AiSaveButton : public QWidget
{
    Q_OBJECT

public:
    explicit AiSaveButton(std::function<void()> onSave, QWidget *parent = nullptr);

    void setState(AiSaveButtonState state);
    AiSaveButtonState state() const { return m_state; }
    TapArea *tapArea() const { return m_tap; }
    QString text() const;

private:
    std::function<void()> m_onSave;
    AiSaveButtonState m_state = AiSaveButtonState::ready;
    QLabel *m_text;
    QLabel *m_icon;
    TapArea *m_tap;
};
