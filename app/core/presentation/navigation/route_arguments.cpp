/*
 * Converts between route parameters and typed arguments for two kinds of pages. PDF arguments are
 * taken by position, while the AI dialog's travel as one JSON object that `encode` writes and
 * `from` reads back.
 */
#include "core/presentation/navigation/route_arguments.h"

#include "core/presentation/navigation/qv_route.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

PdfRouteArguments PdfRouteArguments::from(const RouteMatch &match)
{
    PdfRouteArguments result;
    const QStringList &names = match.route->routePath().parameters();
    // The route must declare at least one parameter; the first is the list type and the rest keep
    // their order.
    result.pdfListType = match.parameter(names.first());
    for (qsizetype i = 1; i < names.size(); ++i)
        result.arguments.append(match.parameter(names.at(i)));
    return result;
}

AiDialogRouteArguments AiDialogRouteArguments::from(const RouteMatch &match)
{
    AiDialogRouteArguments result;
    const QJsonDocument document =
        QJsonDocument::fromJson(match.parameter(QStringLiteral("aiDialogData")).toUtf8());
    // Text that is not valid JSON also ends here, leaving the arguments at their defaults.
    if (!document.isObject())
        return result;
    const QJsonObject object = document.object();
    const QJsonValue id = object.value(QStringLiteral("id"));
    // A number sent as a string is ignored; one with a fraction, such as 1.5, becomes 0.
    if (id.isDouble())
        result.id = id.toInteger();
    const QJsonValue request = object.value(QStringLiteral("initialRequestString"));
    if (request.isString())
        result.initialRequestString = request.toString();
    return result;
}

QString AiDialogRouteArguments::encode(std::optional<qint64> id, std::optional<QString> initialRequestString)
{
    QJsonObject object;
    if (id)
        object.insert(QStringLiteral("id"), *id);
    if (initialRequestString)
        object.insert(QStringLiteral("initialRequestString"), *initialRequestString);
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // With at most an id the JSON stays readable, for example {"id":5} or {}.
    if (!initialRequestString)
        return QString::fromUtf8(json);
    // Free text may hold a "/", which would split the location into more segments; encoded it
    // becomes "%2F". The result is pure ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(json.toPercentEncoding(QByteArrayLiteral("!~*'()")));
}

QString AiDialogRouteArguments::location(std::optional<qint64> id,
                                         std::optional<QString> initialRequestString)
{
    // Not through `locationWith`, which would escape the "%" of the encoding once more.
    return QStringLiteral("/ai_dialog/") + encode(id, std::move(initialRequestString));
}
