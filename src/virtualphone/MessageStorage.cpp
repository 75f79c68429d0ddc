#include "virtualphone/MessageStorage.h"

namespace corvane {

MessageStorage::MessageStorage(int slotsPerMemory)
    : m_slots(slotsPerMemory)
{
    for (const QString &name : memoryNames())
        m_memories.insert(name, QList<std::optional<StoredMessage>>(m_slots));
}

const QStringList &MessageStorage::memoryNames()
{
    static const QStringList names {QStringLiteral("SM"), QStringLiteral("ME"), QStringLiteral("SR")};
    return names;
}

bool MessageStorage::isMemory(const QString &name)
{
    return memoryNames().contains(name);
}

std::optional<int> MessageStorage::store(const QString &memory, const StoredMessage &message)
{
    QList<std::optional<StoredMessage>> &memorySlots = m_memories[memory];
    for (qsizetype at = 0; at < memorySlots.size(); ++at) {
        if (!memorySlots.at(at)) {
            memorySlots[at] = message;
            return int(at + 1);
        }
    }
    return std::nullopt;
}

StoredMessage *MessageStorage::at(const QString &memory, int index)
{
    auto found = m_memories.find(memory);
    if (found == m_memories.end() || index < 1 || index > found->size() || !(*found)[index - 1])
        return nullptr;
    return &*(*found)[index - 1];
}

void MessageStorage::remove(const QString &memory, int index)
{
    if (at(memory, index))
        m_memories[memory][index - 1].reset();
}

int MessageStorage::used(const QString &memory) const
{
    return int(indexes(memory).size());
}

QList<int> MessageStorage::indexes(const QString &memory) const
{
    QList<int> filled;
    const QList<std::optional<StoredMessage>> memorySlots = m_memories.value(memory);
    for (qsizetype at = 0; at < memorySlots.size(); ++at) {
        if (memorySlots.at(at))
            filled.append(int(at + 1));
    }
    return filled;
}

} // namespace corvane
