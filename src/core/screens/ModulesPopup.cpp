/*
 * Turns a text of comma-joined module codes into a pop-up of check boxes and back. controls()
 * builds the form, validate() gathers the boxes into the pop-up control's value, and value() reads
 * that text out. The text in the pop-up control is what the three share.
 */
#include "ModulesPopup.h"

#include "base/TS.h"
#include "generator/Field.h"
#include "generator/GenAnswer.h"
#include "model/Module.h"

#include <QDebug>

namespace {
// controls() puts this before a code to name its box and validate() cuts it off again, so both
// must use the same prefix.
const QString kPrefix = QStringLiteral("module_");
} // namespace

GenControls ModulesPopup::controls(const QString &modules) {
    // Codes are compared whole: "R9" does not tick "R".
    const QStringList chosen = modules.split(QLatin1Char(','), Qt::SkipEmptyParts);
    GenControls c;
    c << GenControl::popupFormBegin(modules, TS::l(QStringLiteral("Modules (empty = all)")),
                                    &ModulesPopup::validate);
    c.last()->value = modules;
    c << Field::textControl(TS::l(QStringLiteral("Let empty to allow all modules")));
    for (const auto &[code, module] : Module::getMap())
        if (module.offered)
            c << Field::checkBoxControl(kPrefix + code, chosen.contains(code),
                                        code + QStringLiteral(" - ") + module.name);
    c << GenControl::popupFormEnd();
    return c;
}

QCoro::Task<GenAnswer> ModulesPopup::validate(GenControls controls, ScreenContext) {
    const GenControlPtr popup = Field::getControl(controls, ModulesPopup::popup);
    if (!popup)
        co_return GenAnswer::of(GenCommandKind::updateControls);
    qDebug().noquote() << QStringLiteral("validate popupModulesBegin: ") + genValueText(popup->initialValue);
    // With another initial value the pop-up keeps its codes and the boxes are not read.
    if (popup->initialValue.toInt() == 1) {
        QStringList ticked;
        QStringList boxed;
        for (const GenControlPtr &control : controls) {
            if (!control->fieldName.startsWith(kPrefix))
                continue;
            boxed << control->fieldName.mid(kPrefix.size());
            if (control->value.toBool())
                ticked << boxed.last();
        }
        // Codes the pop-up offers no box for (a database's e-commerce link, say) stay as they were.
        const QString before = popup->value.isValid() ? popup->value.toString() : QString();
        // With boxes for R and S, only S ticked and "R,X,S" before, R goes because it has a box, X
        // stays, and the result is "S,X". The check against ticked keeps a repeated X from being
        // added twice.
        for (const QString &code : before.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!boxed.contains(code) && !ticked.contains(code))
                ticked << code;
        // No code ticked or kept joins to "", which allows every module.
        popup->value = ticked.join(QLatin1Char(','));
    }
    co_return GenAnswer::of(GenCommandKind::updateControls);
}

QString ModulesPopup::value(const GenControls &controls) {
    const GenControlPtr popup = Field::getControl(controls, ModulesPopup::popup);
    return popup ? popup->value.toString() : QString();
}
