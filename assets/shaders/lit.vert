// World geometry and dynamic meshes. One source for desktop GL 3.3 and ES 3.0:
// the engine puts the #version line (and precision for ES) in front.
// Variants: UNLIT (no sun or ambient), TEXTURED (samples uMainTex), SHADOWS (sun shadow map).
// Lighting and fog are worked out per vertex: the meshes are flat-shaded, so per-vertex
// sun light is exact, and a software rasteriser spends its time on pixels. Large flat
// meshes (ground, long roads) are generated in cells so that the fog stays smooth.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 iModel;   // per instance, slots 4..7
layout(location = 8) in vec4 iColor;   // per instance: the material's _Color

uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;        // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec2 uFogRange;      // start, end in metres; end <= start means no fog
uniform vec3 uFogColor;
#ifdef TEXTURED
uniform vec2 uTexScale;
out vec2 vUv;
#endif
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
out vec3 vShadowPos;
out vec3 vSunLight;          // the part of the light the shadow takes away
#endif

out vec4 vColor;             // lit colour (rgb) and alpha, fogged unless shadows or a texture follow
#if defined(SHADOWS) || defined(TEXTURED)
out float vFog;
#endif

void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
  vec4 albedo = aColor * iColor;
#ifdef UNLIT
  vColor = albedo;
#else
  // mat3(model) keeps axis-aligned face normals right under any scale, which is what
  // boxes need; the inverse transpose per vertex would cost more than it shows.
  vec3 n = normalize(mat3(iModel) * aNormal);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 sun = uSunColor * max(dot(n, uSunDir), 0.0);
#ifdef SHADOWS
  vColor = vec4(albedo.rgb * ambient, albedo.a);
  vSunLight = albedo.rgb * sun;
  vec4 s = uShadowMatrix * world;
  vShadowPos = s.xyz / s.w;
#else
  vColor = vec4(albedo.rgb * (ambient + sun), albedo.a);
#endif
#endif
#ifdef TEXTURED
  vUv = aUv * uTexScale;
#endif
  float fog = 0.0;
  if (uFogRange.y > uFogRange.x) {
    float f = clamp((length(world.xyz - uCameraPos) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fog = f * f * (3.0 - 2.0 * f);
  }
#if defined(SHADOWS) || defined(TEXTURED)
  vFog = fog;
#else
  vColor.rgb = mix(vColor.rgb, uFogColor, fog);
#endif
}
