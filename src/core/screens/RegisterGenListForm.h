#pragma once

// Fills the form registry with one instance of every screen definition, in start-up order.
class RegisterGenListForm {
public:
    static void registerAll();
};
