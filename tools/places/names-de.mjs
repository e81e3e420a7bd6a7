// Names in this language whose common form differs from the English one (see names.mjs).
export const CITY = new Map(Object.entries({
}));

export const STATE = new Map(Object.entries({
}));

// Landmarks and natural wonders, by id.
export const PLACE = new Map(Object.entries({
}));
