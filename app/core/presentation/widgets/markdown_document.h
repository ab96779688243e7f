#pragma once

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFormat>

#include <memory>
#include <optional>

class CodeHighlighter;

// A markdown text laid out as a rich-text document with the application's look: GitHub-flavoured
// markdown (tables, task lists, strikethrough), fenced code blocks with a header line and syntax
// colours, ordered list markers kept as written, numbered source tags drawn as coloured circles,
// and LaTeX formulas shown as their source in code style.
class MarkdownDocument : public QTextDocument
{
    Q_OBJECT

public:
    static constexpr int sourceTagObjectType = QTextFormat::UserObject + 1;
    static constexpr int sourceTagNumberProperty = QTextFormat::UserProperty + 1;
    static constexpr int codeHeaderProperty = QTextFormat::UserProperty + 2;
    static constexpr qreal baseFontSize = 16;
    static constexpr qreal codeFontSize = 15;
    static constexpr int codePadding = 16;
    static constexpr int codeHeaderPadding = 8;
    static constexpr int cardGap = 8;

    // One fenced code block: its header line and its code lines, by block number.
    struct CodeBlock
    {
        int headerBlock = 0;
        int firstLine = 0;
        int lastLine = 0;
        QString language;
        QString code;
    };

    explicit MarkdownDocument(QObject *parent = nullptr);

    void setMarkdownText(const QString &markdown, bool isDark);
    // Whether raw HTML in the text is read as markup (the default); without it tags show as text.
    void setRawHtmlAllowed(bool allowed) { m_rawHtmlAllowed = allowed; }
    // Whether images and other resources the text names are refused (never read from a file or
    // fetched); for text from outside the application.
    void setResourcesBlocked(bool blocked) { m_resourcesBlocked = blocked; }
    // The colour scheme of the last `setMarkdownText`.
    bool isDark() const { return m_isDark; }

    // Builds and lays out a document of `markdown` at `textWidth` on a worker thread, with raw
    // HTML shown as text and resources refused, and hands it to the calling thread: a long text
    // then costs the UI thread nothing but showing it. A document nobody takes is deleted on the
    // calling thread.
    static QFuture<std::shared_ptr<MarkdownDocument>> buildInBackground(QString markdown, bool isDark,
                                                                        int textWidth);

    const QList<CodeBlock> &codeBlocks() const { return m_codeBlocks; }
    // The number of the source tag at a document position, if one is there.
    std::optional<int> sourceTagAt(int position) const;
    // The numbers of all source tags, in document order.
    QList<int> sourceTags() const;

    // The markdown with the forms the renderer does not know rewritten: LaTeX to code, ordered
    // list lines to paragraphs that keep their number.
    static QString prepare(const QString &markdown);

    static QColor baseTextColor(bool isDark);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void styleBlocks(bool isDark);
    void buildCodeBlocks(bool isDark);
    void replaceSourceTags();

    QList<CodeBlock> m_codeBlocks;
    CodeHighlighter *m_highlighter = nullptr;
    bool m_rawHtmlAllowed = true;
    bool m_resourcesBlocked = false;
    bool m_isDark = true;
};
