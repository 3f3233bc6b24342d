#pragma once

#include "plugin/nodelib/configuration.h"
#include "plugin/server_node.h"

// The root of the plug-in's node tree, whose children are all server nodes.
class CHVOPCClientConfiguration : public CZelConfiguration {
public:
    std::unique_ptr<CNode> CreateChildNode(uint16_t /*position*/, uint16_t type) override {
        return CreateStandardChild<CHVOPCSystem>(type);
    }
};

extern CHVOPCClientConfiguration& g_Configuration;
