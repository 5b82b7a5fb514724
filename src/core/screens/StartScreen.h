#pragma once

#include "generator/BrandColors.h"
#include "generator/GenListForm.h"

#include <utility>

// A screen shown before anyone has signed in (the presentation, the login): narrow, on the brand's
// gradient, with nothing to save or delete.
class StartScreen : public GenListForm {
protected:
    explicit StartScreen(QString formName) : GenListForm(std::move(formName)) {
        canDelete = false;
        canSave = false;
        maxWidth = 400;
        backgroundColors = std::array<GenColor, 2>{BrandColors::darkBlue, BrandColors::lightBlue};
    }
};
