#pragma once

#include "Tobrin/panels/ClipboardHistoryManager.h"

#include <memory>

namespace tobrin {

// Holds the clipboard history until its panel first needs it: the history comes into being, loads and starts
// watching the pasteboard at the first call of shared(), never before. Main thread only.
class LazyClipboardHistory {
public:
    explicit LazyClipboardHistory(ClipboardHistoryManager::Services services)
        : m_services(services)
    {
    }

    // The one history, made by the first call.
    ClipboardHistoryManager &shared()
    {
        if (!m_manager)
            m_manager = std::make_unique<ClipboardHistoryManager>(m_services);
        return *m_manager;
    }
    // Whether the history exists yet.
    bool exists() const { return m_manager != nullptr; }

private:
    ClipboardHistoryManager::Services m_services;
    std::unique_ptr<ClipboardHistoryManager> m_manager;
};

} // namespace tobrin
