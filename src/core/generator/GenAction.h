#pragma once

#include "GenControl.h"
#include "GenListForm.h"

#include <memory>

// Turns a method of a screen definition into a control's validate callback. The definition is
// looked up in the registry by name each time the control is used (the registry owns the
// definitions and a later registration replaces them), and a fresh one of the same type stands in
// when none is registered. The callback keeps the definition alive until the method's task ends.
class GenAction {
public:
    template <class Definition>
    using Method = QCoro::Task<GenAnswer> (Definition::*)(GenControls controls, ScreenContext context);

    template <class Definition>
    static GenValidate bind(const Definition &definition, Method<Definition> method) {
        const QString formName = definition.name;
        return [formName, method](GenControls controls, ScreenContext context) {
            return run<Definition>(resolve<Definition>(formName), method, std::move(controls),
                                   std::move(context));
        };
    }

private:
    template <class Definition> static std::shared_ptr<Definition> resolve(const QString &formName) {
        if (auto registered = std::dynamic_pointer_cast<Definition>(GenListForm::get(formName)))
            return registered;
        return std::make_shared<Definition>();
    }

    // A coroutine of its own, so that its frame (not the callback object) holds the definition.
    template <class Definition>
    static QCoro::Task<GenAnswer> run(std::shared_ptr<Definition> definition, Method<Definition> method,
                                      GenControls controls, ScreenContext context) {
        auto running = ((*definition).*method)(std::move(controls), std::move(context));
        GenAnswer answer = co_await running;
        co_return answer;
    }
};
