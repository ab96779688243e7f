#pragma once

#include <QtGui/QSyntaxHighlighter>

// Colours the lines of the fenced code blocks of a document: keywords, types and built-ins,
// strings, numbers, comments and function names, in the code theme of the current brightness.
class CodeHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    struct Theme
    {
        QColor background;
        QColor text;
        QColor keyword;
        QColor type;
        QColor string;
        QColor number;
        QColor comment;
        QColor function;
    };

    static const Theme &darkTheme();
    static const Theme &lightTheme();

    CodeHighlighter(QTextDocument *document, bool isDark);

protected:
    void highlightBlock(const QString &text) override;

private:
    const Theme &theme() const;

    bool m_dark;
};
