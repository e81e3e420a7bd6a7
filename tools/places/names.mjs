// Names of cities, US states and authored places in each language of the game. A table of a language
// lists only the names whose common form there differs from the English one: the others keep the English
// (GeoNames or authored) form. Landmarks and wonders carry their French name in their own rows.
import { LANGUAGES } from './country-names.mjs';
import { CITY_FR, STATE_FR } from './names-fr.mjs';
import * as es from './names-es.mjs';
import * as de from './names-de.mjs';
import * as pt from './names-pt.mjs';
import * as it from './names-it.mjs';
import * as nl from './names-nl.mjs';
import * as ru from './names-ru.mjs';

const TABLES = {
    fr: { CITY: CITY_FR, STATE: STATE_FR, PLACE: new Map() },
    es, de, pt, it, nl, ru,
};

const used = new Set(); // "lang/table/entry": the entries some name was taken from
function names(en, table, fallback = en) {
    return Object.fromEntries(
        LANGUAGES.map((lang) => {
            if (lang === 'en') return [lang, en];
            const local = TABLES[lang][table].get(en);
            if (local !== undefined) used.add(`${lang}/${table}/${en}`);
            return [lang, local ?? fallback];
        }),
    );
}

// Entries of the tables that no target asked for: a misspelt English name or id, whose translation would
// silently never show.
export function unusedEntries() {
    const unused = [];
    for (const [lang, tables] of Object.entries(TABLES))
        for (const table of ['CITY', 'STATE', 'PLACE'])
            for (const en of tables[table].keys())
                if (!used.has(`${lang}/${table}/${en}`)) unused.push(`${lang}/${table}/${en}`);
    return unused;
}

// { en, fr, ... } of a city or capital by its English name.
export const cityNames = (en) => names(en, 'CITY');
// { en, fr, ... } of a US state by its English name.
export const stateNames = (en) => names(en, 'STATE');
// { en, fr, ... } of a landmark or wonder by its id, from its English and French names.
export function placeNames(id, en, fr) {
    const all = names(id, 'PLACE', en);
    return { ...all, en, fr };
}
