#pragma once

#include "Tobrin/model/FKey.h"

#include <memory>

namespace tobrin {

class ActionPickerPresenter;

// What the side panel needs of the studio's presenters: a new picker for the key first shown.
class PickerFactory {
public:
    virtual std::unique_ptr<ActionPickerPresenter> makePicker(FKey key) = 0;

protected:
    ~PickerFactory() = default;
};

} // namespace tobrin
