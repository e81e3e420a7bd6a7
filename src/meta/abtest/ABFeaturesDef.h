#pragma once

// The authored A/B tables: which feature is on by default and which cohorts turn it on or off
// (data/abfeatures.json), and the cohort draw of the toolkit's own provider.

#include <string>
#include <string_view>
#include <vector>

namespace gr {

struct ABCohortDef {
    std::string cohort;
    bool onModifier = false;  // the feature's value for players of that cohort

    bool operator==(const ABCohortDef&) const = default;
};

struct ABFeature {
    std::string id;
    bool defaultOn = false;
    std::vector<ABCohortDef> modifierCohort;

    bool operator==(const ABFeature&) const = default;
};

struct ABFeaturesDef {
    std::vector<ABFeature> features;

    // The first entry with exactly this id (case-sensitive), or null.
    const ABFeature* Find(std::string_view id) const;
    // Every distinct cohort name the table uses, in order of first use (the debug panel lists them).
    std::vector<std::string> Cohorts() const;
};

struct ABCohortsDef {
    float cohortPercentageChance = 0.0f;  // the chance of each cohort, "Control" included, as a fraction of 1
    std::vector<std::string> cohorts;
};

}  // namespace gr
