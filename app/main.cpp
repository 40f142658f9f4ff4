// The application's entry point and, until the shell arrives, its provisional root view.
#include "engine/app_entry.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TAVLORIN_APP_EXPORT bool tavlorinAppMain(engine::AppContext* context)
{
    if (!context || !context->view)
        return false;
    auto* layout = new QVBoxLayout(context->view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Tavlorin"), context->view);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(28);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    return true;
}
