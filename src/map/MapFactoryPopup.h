#pragma once
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/ui/InterfaceElement.h"

class GameObject;
class Label;
class ResourceImportItem;
class ResourceExportItem;

// A built factory's popup: one import item per resource its recipes take in (each type once, in
// recipe order, with the factory's stock of it) and one export item per product. While open it
// applies the trade rule with this factory's key to import and export clicks.
class MapFactoryPopup : public Tarnwick::UI::InterfaceElement {
public:
    // Authored.
    Label* _headerText = nullptr;
    GameObject* _importContent = nullptr;
    GameObject* _exportContent = nullptr;

    void Open(const std::string& key) override;
    void Open() override;
    void Close() override;
    void Drive();

    const std::string& key() const { return _key; }
    const std::vector<ResourceImportItem*>& importItems() const { return _importItems; }
    const std::vector<ResourceExportItem*>& exportItems() const { return _exportItems; }

    // The types a factory's recipes take in, each once at its first occurrence, in recipe order.
    static std::vector<ResourceType> ImportTypes(const std::string& factoryKey);
    // The products of its recipes, each once, in recipe order.
    static std::vector<ResourceType> ExportTypes(const std::string& factoryKey);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Each import row's amount from the factory's stock as it stands.
    void ShowAmounts();
    void Import(ResourceType resourceType);
    void Export(ResourceType resourceType);
    void RemoveCopies();

    std::string _key;
    std::vector<ResourceImportItem*> _importItems;
    std::vector<ResourceExportItem*> _exportItems;
};
