/*
 * Colours code one text block at a time by painting formats in passes, where a later pass replaces
 * what an earlier one set on the same characters. The order is base colour, words, numbers,
 * strings and finally comments. The block state carries an open block comment from one line to the
 * next. Word lists and patterns are shared by all blocks, and no language is consulted.
 */
#include "core/presentation/widgets/code_highlighter.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>

namespace {
// Stored by Qt with each text block. A block without a predecessor sees -1 as the previous state,
// which matches neither value and so counts as not being in a comment.
enum BlockState { normal = 0, inBlockComment = 1 };

// One list mixes words of many languages. The lookup is case sensitive, so select and SELECT are
// both listed while Select stays plain.
const QSet<QString> &keywords()
{
    static const QSet<QString> words {
        QStringLiteral("if"),         QStringLiteral("else"),      QStringLiteral("for"),
        QStringLiteral("while"),      QStringLiteral("do"),        QStringLiteral("switch"),
        QStringLiteral("case"),       QStringLiteral("break"),     QStringLiteral("continue"),
        QStringLiteral("return"),     QStringLiteral("function"),  QStringLiteral("fn"),
        QStringLiteral("def"),        QStringLiteral("class"),     QStringLiteral("struct"),
        QStringLiteral("enum"),       QStringLiteral("interface"), QStringLiteral("import"),
        QStringLiteral("from"),       QStringLiteral("export"),    QStringLiteral("package"),
        QStringLiteral("public"),     QStringLiteral("private"),   QStringLiteral("protected"),
        QStringLiteral("static"),     QStringLiteral("const"),     QStringLiteral("let"),
        QStringLiteral("var"),        QStringLiteral("val"),       QStringLiteral("new"),
        QStringLiteral("delete"),     QStringLiteral("try"),       QStringLiteral("catch"),
        QStringLiteral("finally"),    QStringLiteral("throw"),     QStringLiteral("throws"),
        QStringLiteral("async"),      QStringLiteral("await"),     QStringLiteral("yield"),
        QStringLiteral("in"),         QStringLiteral("of"),        QStringLiteral("is"),
        QStringLiteral("as"),         QStringLiteral("with"),      QStringLiteral("lambda"),
        QStringLiteral("pass"),       QStringLiteral("elif"),      QStringLiteral("not"),
        QStringLiteral("and"),        QStringLiteral("or"),        QStringLiteral("namespace"),
        QStringLiteral("using"),      QStringLiteral("template"),  QStringLiteral("typename"),
        QStringLiteral("virtual"),    QStringLiteral("override"),  QStringLiteral("extends"),
        QStringLiteral("implements"), QStringLiteral("final"),     QStringLiteral("this"),
        QStringLiteral("self"),       QStringLiteral("super"),     QStringLiteral("true"),
        QStringLiteral("false"),      QStringLiteral("null"),      QStringLiteral("nullptr"),
        QStringLiteral("None"),       QStringLiteral("True"),      QStringLiteral("False"),
        QStringLiteral("nil"),        QStringLiteral("match"),     QStringLiteral("impl"),
        QStringLiteral("pub"),        QStringLiteral("mut"),       QStringLiteral("select"),
        QStringLiteral("where"),      QStringLiteral("SELECT"),    QStringLiteral("FROM"),
        QStringLiteral("WHERE"),      QStringLiteral("INSERT"),    QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"),     QStringLiteral("JOIN"),      QStringLiteral("ORDER"),
        QStringLiteral("BY"),         QStringLiteral("GROUP")
    };
    return words;
}

// Consulted only after keywords() has missed, and before the function test, so print( gets the
// type colour and not the function colour.
const QSet<QString> &types()
{
    static const QSet<QString> words {
        QStringLiteral("int"),      QStringLiteral("long"),    QStringLiteral("short"),
        QStringLiteral("char"),     QStringLiteral("bool"),    QStringLiteral("void"),
        QStringLiteral("float"),    QStringLiteral("double"),  QStringLiteral("auto"),
        QStringLiteral("unsigned"), QStringLiteral("signed"),  QStringLiteral("string"),
        QStringLiteral("String"),   QStringLiteral("str"),     QStringLiteral("dict"),
        QStringLiteral("list"),     QStringLiteral("number"),  QStringLiteral("boolean"),
        QStringLiteral("any"),      QStringLiteral("print"),   QStringLiteral("len"),
        QStringLiteral("range"),    QStringLiteral("console"), QStringLiteral("std")
    };
    return words;
}

// setFormat replaces the whole format of a range, so a format made here carries everything its
// text needs and nothing is inherited from an earlier pass.
QTextCharFormat colored(const QColor &color, bool italic = false)
{
    QTextCharFormat format;
    format.setForeground(color);
    if (italic)
        format.setFontItalic(true);
    return format;
}
} // namespace

const CodeHighlighter::Theme &CodeHighlighter::darkTheme()
{
    // The initialisers are positional and must keep the field order of Theme: background, text,
    // keyword, type, string, number, comment, function. fromRgba takes its alpha from the top
    // byte, while fromRgb ignores it and gives an opaque colour.
    static const Theme theme { QColor::fromRgba(0xFF1E2022), QColor::fromRgb(0xABB2BF),
                               QColor::fromRgb(0xC678DD),    QColor::fromRgb(0xE6C07B),
                               QColor::fromRgb(0x98C379),    QColor::fromRgb(0xD19A66),
                               QColor::fromRgb(0x7F848E),    QColor::fromRgb(0x61AEEE) };
    return theme;
}

const CodeHighlighter::Theme &CodeHighlighter::lightTheme()
{
    static const Theme theme { QColor::fromRgba(0xFFF5F5F5), QColor::fromRgb(0x383A42),
                               QColor::fromRgb(0xA626A4),    QColor::fromRgb(0xC18401),
                               QColor::fromRgb(0x50A14F),    QColor::fromRgb(0x986801),
                               QColor::fromRgb(0xA0A1A7),    QColor::fromRgb(0x4078F2) };
    return theme;
}

// The brightness is fixed here for the life of the highlighter.
CodeHighlighter::CodeHighlighter(QTextDocument *document, bool isDark)
    : QSyntaxHighlighter(document)
    , m_dark(isDark)
{ }

const CodeHighlighter::Theme &CodeHighlighter::theme() const
{
    return m_dark ? darkTheme() : lightTheme();
}

void CodeHighlighter::highlightBlock(const QString &text)
{
    // Text outside a code fence keeps its own look. Resetting the state here also stops a comment
    // left open in one fence from running on into a later fence after ordinary text.
    if (!currentBlock().blockFormat().hasProperty(QTextFormat::BlockCodeFence)) {
        setCurrentBlockState(normal);
        return;
    }
    const Theme &colors = theme();
    setFormat(0, static_cast<int>(text.size()), colors.text);

    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    // The word boundaries keep the 1 in x1 from counting as a number. The optional fraction makes
    // 3.14 a single match.
    static const QRegularExpression number(QStringLiteral("\\b(0x[0-9A-Fa-f]+|\\d+(\\.\\d+)?)\\b"));
    // An escaped pair is consumed as a unit, so "a\"b" is one string. A quote without its partner
    // on the same line matches nothing, since each block is matched by itself.
    static const QRegularExpression string(
        QStringLiteral("\"(\\\\.|[^\"\\\\])*\"|'(\\\\.|[^'\\\\])*'|`[^`]*`"));

    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const QString token = match.captured();
        const int start = static_cast<int>(match.capturedStart());
        const int length = static_cast<int>(match.capturedLength());
        // A name counts as a function only when the bracket follows directly: foo( is coloured,
        // foo ( is not. The bound check protects the look at the next character when the word ends
        // the line.
        if (keywords().contains(token))
            setFormat(start, length, colored(colors.keyword));
        else if (types().contains(token))
            setFormat(start, length, colored(colors.type));
        else if (match.capturedEnd() < text.size() && text.at(match.capturedEnd()) == QLatin1Char('('))
            setFormat(start, length, colored(colors.function));
    }
    // Numbers come after words because the word pattern also finds the x1F inside 0x1F.
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        setFormat(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()),
                  colored(colors.number));
    }
    // Strings come after words and numbers, so a keyword or digit between quotes ends up in the
    // string colour.
    for (auto it = string.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        setFormat(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()),
                  colored(colors.string));
    }

    // Comments last, so they win over everything inside them.
    const QTextCharFormat comment = colored(colors.comment, true);
    int searchFrom = 0;
    // The line starts inside a comment. Without a closing mark all of it is comment, and the state
    // has to be set again so that the following line continues it.
    if (previousBlockState() == inBlockComment) {
        const int end = static_cast<int>(text.indexOf(QStringLiteral("*/")));
        if (end < 0) {
            setFormat(0, static_cast<int>(text.size()), comment);
            setCurrentBlockState(inBlockComment);
            return;
        }
        setFormat(0, end + 2, comment);
        searchFrom = end + 2;
    }
    // Set before the scan because the loop has several exits; only an unclosed comment overrides
    // it.
    setCurrentBlockState(normal);
    static const QRegularExpression lineComment(QStringLiteral("(//|#(?!include|define|pragma)|--\\s).*$"));
    while (searchFrom < text.size()) {
        const int block = static_cast<int>(text.indexOf(QStringLiteral("/*"), searchFrom));
        const auto line = lineComment.match(text, searchFrom);
        const int lineStart = line.hasMatch() ? static_cast<int>(line.capturedStart()) : -1;
        // A line comment that starts first swallows the rest of the line, so a block opener behind
        // it does not change the state.
        if (lineStart >= 0 && (block < 0 || lineStart < block)) {
            setFormat(lineStart, static_cast<int>(text.size()) - lineStart, comment);
            return;
        }
        if (block < 0)
            return;
        const int end = static_cast<int>(text.indexOf(QStringLiteral("*/"), block + 2));
        if (end < 0) {
            setFormat(block, static_cast<int>(text.size()) - block, comment);
            // A changed state makes Qt highlight the next block too, which is how opening or
            // closing a comment recolours the lines below.
            setCurrentBlockState(inBlockComment);
            return;
        }
        setFormat(block, end + 2 - block, comment);
        searchFrom = end + 2;
    }
}
