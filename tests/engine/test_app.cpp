// A minimal application library: records its arguments and answers an echo channel.
#include "engine/app_entry.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

TAVLORIN_APP_EXPORT bool tavlorinAppMain(engine::AppContext* context)
{
    QStringList arguments;
    for (const auto& argument : context->arguments)
        arguments << QString::fromStdString(argument);
    context->view->setProperty("appArguments", arguments);
    engine::MethodChannel echo(context->messenger, QStringLiteral("test/echo"));
    echo.setMethodCallHandler([](const QString& method, const QVariant& args, engine::MessageReply reply) {
        reply(QVariantList { method, args }, {});
    });
    // The application can reach the share plug-in that the host registers after the entry returns.
    auto* messenger = context->messenger;
    context->view->setProperty("messenger", QVariant::fromValue(static_cast<void*>(messenger)));
    return true;
}
