#include "resources/ReportTemplate.h"

#include <QFile>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

// Linked from a static library, the resource data would be dropped by the
// linker unless something refers to it: this call does.
static void RegisterResources() { Q_INIT_RESOURCE(tirlan); }

std::string ReportTemplatePage() {
    static const bool registered = (RegisterResources(), true);
    (void)registered;
    QFile page(QStringLiteral(":/report.htm"));
    if (!page.open(QIODevice::ReadOnly)) throw EReadError(Cp1251("Не найден ресурс REPORT"));
    const QByteArray bytes = page.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
