#include "resources/ReportTemplate.h"

#include <QFile>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

std::string ReportTemplatePage() {
    QFile page(QStringLiteral(":/report.htm"));
    if (!page.open(QIODevice::ReadOnly)) throw EReadError(Cp1251("Не найден ресурс REPORT"));
    const QByteArray bytes = page.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
